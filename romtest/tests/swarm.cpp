/*
 * Launches swarmrun under a time limit and compares what it printed with what a list of tests
 * should give. The comparison works on blocks keyed by runner, because runners may interleave
 * freely while the order within one runner is fixed. One function parses the real output into
 * blocks, another builds the expected ones by dealing the tests out in turn, and expect_run
 * compares the two before checking the summary, standard error and status.
 */
#include "swarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

std::string asan_options_for_stdbuf()
{
    const char *asan = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0";
}

namespace {

// The executor with `options` before the arguments swarmrun passes.
std::string executor_wrapper(const ProjectRoot &root, const std::vector<std::string> &options)
{
    std::string script = "exec '" EXECUTOR_BIN "'";
    for (const std::string &option : options)
        script += " '" + option + "'";
    // For the options -F and 10 the script is the executor's path, '-F' '10' and then "$@". The
    // single quotes mean that an option must not contain one itself; exec makes the executor's
    // exit status the script's own.
    return root.script("executor", script + " \"$@\"\n");
}

}  // namespace

Outcome run_swarm_in(const ProjectRoot &root, const std::string &executor, const std::string &rom,
                     int runners, const std::vector<std::string> &environment)
{
    std::vector<std::string> all = {"MAKEFLAGS=-j" + std::to_string(runners), asan_options_for_stdbuf()};
    all.insert(all.end(), environment.begin(), environment.end());
    return run_program({.argv = {"/usr/bin/timeout", "120", SWARMRUN_BIN, executor, "objcopy", rom},
                        .cwd = root.path,
                        .env = all});
}

Outcome run_swarm(const std::string &rom, int runners, const std::vector<std::string> &executor_options)
{
    // Declared here so that the root holding the wrapper script lasts until the run has ended.
    ProjectRoot root;
    std::string executor = executor_options.empty() ? EXECUTOR_BIN : executor_wrapper(root, executor_options);
    return run_swarm_in(root, executor, rom, runners);
}

Blocks blocks_by_runner(const std::string &results)
{
    Blocks blocks;
    std::vector<std::string> *current = nullptr;
    for (size_t start = 0; start < results.size();) {
        // The end includes the newline; a last line without one runs to the end of the text, since
        // the minimum turns npos into the last index.
        size_t end = std::min(results.find('\n', start), results.size() - 1) + 1;
        std::string line = results.substr(start, end - start);
        // A line that starts with a bracket opens a block, and atoi reads "[03]" as 3. Other lines
        // join the block opened last, whichever runner that was.
        if (line[0] == '[') {
            current = &blocks[std::atoi(line.c_str() + 1)];
            current->push_back(line);
        } else if (current != nullptr) {
            current->back() += line;
        } else {
            ADD_FAILURE() << "output before the first result: " << line;
        }
        start = end;
    }
    return blocks;
}

Blocks expected_blocks(const std::vector<TestOutcome> &tests, int runners)
{
    Blocks blocks;
    // Runner numbers start at 0, so ten runners still fit one digit and eleven need two.
    int digits = runners > 10 ? 2 : 1;
    for (size_t index = 0; index < tests.size(); ++index) {
        // A silent test is skipped but keeps its index, so the tests after it stay on their
        // runners: with four runners, index 5 is on runner 1 either way.
        if (tests[index].shown.empty())
            continue;
        int runner = static_cast<int>(index % runners);
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "[%0*d] ", digits, runner);
        blocks[runner].push_back(prefix + tests[index].name + ": " + tests[index].shown);
    }
    return blocks;
}

std::vector<TestOutcome> passing(const std::vector<std::string> &names)
{
    std::vector<TestOutcome> tests;
    for (const std::string &name : names)
        tests.push_back({name, "PASS\n"});
    return tests;
}

std::string passing_summary(size_t tests)
{
    if (tests == 0)
        return "\nNo tests found.\n\n";
    std::string count = std::to_string(tests);
    return "\n- Tests \e[32mPASSED\e[0m:          " + count +
           "\n- Tests \e[34mTOTAL\e[0m:           " + count + "\n\n";
}

void expect_run(const Outcome &run, const std::vector<TestOutcome> &tests, int runners,
                const std::string &summary, int status)
{
    // The summary begins with an empty line: after the last result, or first of all.
    size_t summary_start = 0;
    if (!run.out.starts_with('\n')) {
        size_t gap = run.out.find("\n\n");
        ASSERT_NE(gap, std::string::npos) << run.out;
        // The first newline of the pair ends the last result and the second belongs to the
        // summary.
        summary_start = gap + 1;
    }
    EXPECT_EQ(blocks_by_runner(run.out.substr(0, summary_start)), expected_blocks(tests, runners));
    EXPECT_EQ(run.out.substr(summary_start), summary);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, status);
}

std::string without_copy_pids(const std::string &text)
{
    const std::string copy = "/tmp/swarmrun-";
    std::string out;
    size_t done = 0;
    for (size_t at; (at = text.find(copy, done)) != std::string::npos;) {
        // The process id is the run of digits after the prefix; npos means that it ends the text,
        // and nothing is left to copy.
        size_t digits_end = text.find_first_not_of("0123456789", at + copy.size());
        out += text.substr(done, at - done) + copy + "PID";
        done = digits_end == std::string::npos ? text.size() : digits_end;
    }
    return out + text.substr(done);
}

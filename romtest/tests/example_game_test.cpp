// The example game, examples/game/, as a game's developer takes it: copied out of the tree,
// the tools put into it by scripts/add-tools and built there by its own Makefile (the
// example_game fixture does that once), then its checks run from its root with make, and
// its CI files' jobs run here in order, their shards merged with the check.

#include "swarm.h"
#include "testsupport/command_line.h"
#include "testsupport/report.h"
#include "testsupport/temp_dir.h"
#include "testsupport/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> battle_tests = {
    "battle_types_beat_their_prey",
    "battle_types_resist_themselves_and_their_prey",
    "battle_damage_grows_with_level",
    "battle_super_effective_hits_harder",
    "battle_every_move_with_power_does_damage",
};
const std::vector<std::string> party_tests = {
    "party_sizes_follow_the_source",
    "party_levels_from_the_member_or_the_pragma",
    "party_hard_keeper_outlevels_the_normal_one",
    "party_attributes_reach_the_table",
    "party_picks_the_move_that_hits_hardest",
};

std::multiset<std::string> names(std::vector<std::string> a, const std::vector<std::string> &b = {})
{
    a.insert(a.end(), b.begin(), b.end());
    return {a.begin(), a.end()};
}

// The packages the game's CI must install: to build and run its tests, and to merge reports.
const std::vector<std::string> packages = {
    "g++", "make", "libmgba-dev", "gcc-arm-none-eabi", "binutils-arm-none-eabi", "python3-junitparser"};

class ExampleGame : public testing::Test {
protected:
    TempDir temp;
    fs::path game = temp.path / "game";

    void SetUp() override
    {
        // cp -a keeps the dates, and with them what the setup's make built.
        Outcome copied = run_program({.argv = {"/bin/cp", "-a", EXAMPLE_GAME, game}});
        ASSERT_EQ(copied.status, 0) << copied.err;
    }

    Outcome make(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), {"/usr/bin/timeout", "240", "make", "-s"});
        return run_program({.argv = arguments, .cwd = game, .env = {asan_options_for_stdbuf()}});
    }

    // The CI file's jobs, or only the one named.
    Outcome run_ci(const std::string &file, const std::string &job = "") const
    {
        std::vector<std::string> argv = {"/usr/bin/timeout", "240", CI_JOBS};
        if (!job.empty())
            argv.insert(argv.end(), {"--job", job});
        argv.push_back(file);
        argv.insert(argv.end(), packages.begin(), packages.end());
        return run_program({.argv = argv, .cwd = game, .env = {asan_options_for_stdbuf()}});
    }

    // After the CI file's jobs: shard 2 again, with make's arguments, in place of the one that ran.
    void run_shard_two_again(const std::vector<std::string> &arguments) const
    {
        std::vector<std::string> argv = {"/usr/bin/timeout", "240", "make", "-s", "-j4", "check"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        Outcome shard = run_program({.argv = argv,
                                     .cwd = game,
                                     .env = {asan_options_for_stdbuf(), "SWARMRUN_SHARD=2/3",
                                             "SWARMRUN_JUNIT=report-2.xml", "NO_COLOR=1"}});
        ASSERT_EQ(shard.status, 0) << shard.out << shard.err;
    }

    // The CI file's merge refuses the shards with the line, among others, and the merged report
    // stays as it was.
    void expect_merge_refused(const std::string &file, const std::string &refusal) const
    {
        const std::string merged = read_file(game / "report.xml");
        Outcome refused = run_ci(file, "report");
        EXPECT_EQ(refused.status, 1) << refused.out;
        EXPECT_NE(refused.err.find("merge-reports: " + refusal + "\n"), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.err.ends_with("merge-reports: nothing written to report.xml\n")) << refused.err;
        EXPECT_EQ(read_file(game / "report.xml"), merged);
    }

    // The merged report: the counts, each shard's suite in order, and the names of its cases.
    void expect_merged_report(const std::string &log) const
    {
        EXPECT_NE(log.find("merge-reports: 3 shards of 4 runners, 10 tests, in report.xml\n"),
                  std::string::npos)
            << log;
        std::vector<std::string> lines = report_lines(game / "report.xml");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "tests=10 failures=0 errors=0 skipped=0");
        std::vector<std::string> shards;
        std::multiset<std::string> cases;
        for (const std::string &line : lines) {
            if (line.starts_with("suite "))
                shards.push_back(line.substr(line.find(" runners=")));
            if (line.starts_with("case '"))
                cases.insert(line.substr(6, line.find('\'', 6) - 6));
        }
        // Every shard ran the ROM that the game built, with all its tests.
        const std::string identity =
            " rom.sha256=" + sha256sum(game / "build/test.elf") + " tests= swarmrun.tests=";
        EXPECT_EQ(shards, (std::vector<std::string>{" runners=4 shard=1/3" + identity,
                                                    " runners=4 shard=2/3" + identity,
                                                    " runners=4 shard=3/3" + identity}));
        EXPECT_EQ(cases, names(battle_tests, party_tests));
    }
};

// Every file and folder under a folder, by its path there, sorted.
std::vector<std::string> files_under(const fs::path &folder)
{
    std::vector<std::string> found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
        found.push_back(entry.path().lexically_relative(folder));
    std::sort(found.begin(), found.end());
    return found;
}

// The runners and the names of the tests that passed, from "[N] name: PASS" lines.
struct Results {
    std::set<int> runners;
    std::multiset<std::string> passed;
};

Results results_of(const std::string &out)
{
    Results results;
    for (const auto &[runner, blocks] : blocks_by_runner(out.substr(0, out.find("\n\n") + 1))) {
        results.runners.insert(runner);
        for (const std::string &block : blocks) {
            size_t name = block.find("] ") + 2;
            if (block.ends_with(": PASS\n"))
                results.passed.insert(block.substr(name, block.size() - name - 7));
        }
    }
    return results;
}

TEST_F(ExampleGame, CheckRunsItsTestsOnOneEmulatorPerJob)
{
    const struct {
        std::vector<std::string> arguments;
        std::set<int> runners;
        std::multiset<std::string> tests;
    } cases[] = {
        {{"check"}, {0}, names(battle_tests, party_tests)},
        {{"-j4", "check"}, {0, 1, 2, 3}, names(battle_tests, party_tests)},
        // The ROM is built again for another TESTS, and again when it is gone.
        {{"check", "TESTS=party"}, {0}, names(party_tests)},
        {{"-j2", "check", "TESTS=battle_types"}, {0, 1}, names({battle_tests[0], battle_tests[1]})},
        {{"check"}, {0}, names(battle_tests, party_tests)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Outcome run = make(c.arguments);
        Results results = results_of(run.out);
        EXPECT_EQ(results.runners, c.runners) << run.out;
        EXPECT_EQ(results.passed, c.tests) << run.out;
        EXPECT_TRUE(run.out.ends_with(passing_summary(c.tests.size()))) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// The names of the tests with a result line, whatever the result.
std::multiset<std::string> ran(const std::string &out)
{
    std::multiset<std::string> tests;
    for (const auto &[runner, blocks] : blocks_by_runner(out.substr(0, out.find("\n\n") + 1)))
        for (const std::string &block : blocks)
            tests.insert(block.substr(block.find("] ") + 2, block.find(": ") - block.find("] ") - 2));
    return tests;
}

// SWARMRUN_LIST: the tests a check would run, file:line: name, and none run.
TEST_F(ExampleGame, CheckListsItsTestsWithoutRunningThem)
{
    fs::remove(game / "build/test-report.xml");
    std::vector<std::string> every_test = battle_tests;
    every_test.insert(every_test.end(), party_tests.begin(), party_tests.end());
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> tests;
    } cases[] = {
        {{"check", "SWARMRUN_LIST=1"}, every_test},
        {{"-j2", "check", "SWARMRUN_LIST=1", "SWARMRUN_TESTS=party_*_the_m* battle_types"},
         {battle_tests[0], battle_tests[1], party_tests[1], party_tests[4]}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        Outcome run = make(c.arguments);
        std::vector<std::string> listed;
        for (const std::string &line : lines_of(run.out)) {
            EXPECT_TRUE(line.starts_with("test/battle_test.c:") || line.starts_with("test/party_test.c:"))
                << line;
            listed.push_back(line.substr(line.find(": ") + 2));
        }
        EXPECT_EQ(listed, c.tests) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_FALSE(fs::exists(game / "build/test-report.xml"));
    }
}

// The daily loop: two tests break, check fails, check-failed runs those two and no others,
// as long as they fail and once they pass; then there is nothing to run again.
TEST_F(ExampleGame, CheckFailedRunsAgainTheTestsThatFailed)
{
    const fs::path tests = game / "test/battle_test.c";
    const std::string good = read_file(tests);
    std::string broken = good;
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"EXPECT_EQ(neutral, 25);", "EXPECT_EQ(neutral, 26);"},
          {"TYPE_FIRE), 200);", "TYPE_FIRE), 201);"}}) {
        ASSERT_NE(broken.find(from), std::string::npos) << from;
        broken.replace(broken.find(from), from.size(), to);
    }
    write_file(tests, broken);
    const std::multiset<std::string> failed = names({battle_tests[0], battle_tests[3]});

    Outcome check = make({"-j3", "check"});
    EXPECT_EQ(check.status, 2) << check.out << check.err;
    EXPECT_EQ(ran(check.out), names(battle_tests, party_tests)) << check.out;
    Outcome again = make({"-j3", "check-failed"});
    EXPECT_EQ(ran(again.out), failed) << again.out;
    EXPECT_NE(again.out.find("- Tests \e[31mFAILED\e[0m :         2 "), std::string::npos) << again.out;
    EXPECT_NE(again.status, 0);

    write_file(tests, good);
    Outcome fixed = make({"-j3", "check-failed"});
    EXPECT_EQ(ran(fixed.out), failed) << fixed.out;
    EXPECT_TRUE(fixed.out.ends_with(passing_summary(2))) << fixed.out;
    EXPECT_EQ(fixed.status, 0) << fixed.err;

    Outcome nothing = make({"check-failed"});
    EXPECT_EQ(ran(nothing.out), names({}));
    EXPECT_NE(nothing.err.find("failed-tests: build/test-report.xml: no test failed, errored or hung\n"),
              std::string::npos)
        << nothing.err;
    EXPECT_NE(nothing.status, 0);
}

// TEST_EXECUTOR may name a command that PATH finds, which make does not try to build.
TEST_F(ExampleGame, CheckRunsAnExecutorFoundOnPath)
{
    Outcome run = run_program(
        {.argv = {"/usr/bin/timeout", "240", "make", "-s", "check", "TEST_EXECUTOR=romtest-executor"},
         .cwd = game,
         .env = {asan_options_for_stdbuf(),
                 "PATH=" + (game / "tools/romtest-executor").string() + ":" + getenv("PATH")}});
    EXPECT_TRUE(run.out.ends_with(passing_summary(battle_tests.size() + party_tests.size()))) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// make -n check on a tree where nothing is built shows every step and writes nothing.
TEST_F(ExampleGame, DryRunOnAFreshTreeWritesNothing)
{
    ASSERT_EQ(make({"clean"}).status, 0);
    const std::vector<std::string> files = files_under(game);
    Outcome dry = make({"-n", "check"});
    EXPECT_EQ(dry.err, "");
    EXPECT_EQ(dry.status, 0);
    for (const char *step : {"make -C tools/rostergen", "tools/rostergen/rostergen -o src/data/trainers.h",
                             "build/tests_prefix.h.new", "arm-none-eabi-gcc ", "tools/swarmrun/swarmrun "})
        EXPECT_NE(dry.out.find(step), std::string::npos) << step << "\n" << dry.out;
    EXPECT_EQ(files_under(game), files);
}

TEST_F(ExampleGame, ItsToolsCarryTheToolsVersion)
{
    for (const char *tool : {"rostergen", "swarmrun", "symset", "romtest-executor"}) {
        SCOPED_TRACE(tool);
        expect_version(game / "tools" / tool / tool, tool);
    }
}

// Each tool's --help names its documentation where scripts/add-tools put it in the game's tree.
TEST_F(ExampleGame, ItsToolsHelpNamesDocumentationInItsTree)
{
    for (const char *tool : {"rostergen", "swarmrun", "symset", "romtest-executor"}) {
        SCOPED_TRACE(tool);
        Outcome help = run_program({.argv = {game / "tools" / tool / tool, "--help"}});
        ASSERT_EQ(help.status, 0);
        size_t paragraph = help.out.find("\nDocumentation: ");
        ASSERT_NE(paragraph, std::string::npos) << help.out;
        int named = 0;
        for (size_t at = help.out.find("tools/docs/", paragraph); at != std::string::npos;
             at = help.out.find("tools/docs/", at + 1), named++) {
            std::string path = help.out.substr(at, help.out.find(".md", at) + 3 - at);
            EXPECT_TRUE(fs::is_regular_file(game / path)) << path;
        }
        EXPECT_GT(named, 0) << help.out;
    }
}

// A CI log by job, in the order the jobs ran: "== job NAME..." and the lines up to the next.
std::vector<std::pair<std::string, std::string>> jobs_of(const std::string &log)
{
    std::vector<std::pair<std::string, std::string>> jobs;
    for (const std::string &line : lines_of(log)) {
        if (line.starts_with("== job "))
            jobs.emplace_back(line.substr(7), "");
        else if (!jobs.empty())
            jobs.back().second += line + "\n";
    }
    return jobs;
}

// Whether a job's log shows a compiler at work: a tool's sources or the test ROM's.
bool compiles(const std::string &log, const std::string &compiler)
{
    for (const std::string &line : lines_of(log))
        if (line.find(compiler + " ") != std::string::npos && !line.starts_with("checked, not run: "))
            return true;
    return false;
}

// The CI runs on the game as a checkout has it: nothing built, no cache yet.
class ExampleGameCi : public ExampleGame {
protected:
    void SetUp() override
    {
        ExampleGame::SetUp();
        Outcome cleaned = make({"clean"});
        ASSERT_EQ(cleaned.status, 0) << cleaned.err;
    }

    // The jobs ran in this order, the first built the tools (with g++ unless the cache held them)
    // and the test ROM, and the jobs after it took them as they were, building nothing.
    void expect_built_once(const std::string &log, const std::vector<std::string> &order,
                           bool from_cache) const
    {
        std::vector<std::pair<std::string, std::string>> jobs = jobs_of(log);
        std::vector<std::string> names;
        for (const auto &job : jobs)
            names.push_back(job.first);
        ASSERT_EQ(names, order) << log;
        EXPECT_EQ(compiles(jobs[0].second, "g++"), !from_cache) << jobs[0].second;
        EXPECT_TRUE(compiles(jobs[0].second, "arm-none-eabi-gcc")) << jobs[0].second;
        for (size_t k = 1; k < jobs.size(); k++) {
            SCOPED_TRACE(jobs[k].first);
            EXPECT_FALSE(compiles(jobs[k].second, "g++")) << jobs[k].second;
            EXPECT_FALSE(compiles(jobs[k].second, "arm-none-eabi-gcc")) << jobs[k].second;
            EXPECT_EQ(jobs[k].second.find("tools/rostergen/rostergen -o"), std::string::npos)
                << jobs[k].second;
        }
    }
};

TEST_F(ExampleGameCi, GithubWorkflowBuildsOnceAndMergesOnlyOneRun)
{
    Outcome ci = run_ci(".github/workflows/test.yml");
    ASSERT_EQ(ci.status, 0) << ci.out << ci.err;
    for (const char *step :
         {"skipped: actions/checkout@v4\n", "skipped: actions/cache@v4\n",
          "skipped: actions/upload-artifact@v4\n", "skipped: actions/download-artifact@v4\n"})
        EXPECT_NE(ci.out.find(step), std::string::npos) << step << ci.out;
    expect_built_once(ci.out, {"build", "test shard=1", "test shard=2", "test shard=3", "report"}, false);
    expect_merged_report(ci.out);

    // A shard of another build of the ROM: its tests the same, each a line further down.
    const std::string built = sha256sum(game / "build/test.elf");
    write_file(game / "test/battle_test.c", "\n" + read_file(game / "test/battle_test.c"));
    run_shard_two_again({});
    const std::string rebuilt = sha256sum(game / "build/test.elf");
    ASSERT_NE(rebuilt, built);
    const std::string ran_alike = built + " in report-1.xml, report-3.xml",
                      ran_apart = rebuilt + " in report-2.xml";
    expect_merge_refused(".github/workflows/test.yml",
                         "shards disagree on the ROM: " +
                             (built < rebuilt ? ran_alike + "; " + ran_apart : ran_apart + "; " + ran_alike));
}

// A second pipeline on a new checkout finds the tools in the cache and builds only the ROM.
TEST_F(ExampleGameCi, GitlabPipelineBuildsOnceAndMergesOnlyOneRun)
{
    const std::vector<std::string> order = {"build", "test 1/3", "test 2/3", "test 3/3", "report"};
    Outcome ci = run_ci(".gitlab-ci.yml");
    ASSERT_EQ(ci.status, 0) << ci.out << ci.err;
    EXPECT_NE(ci.out.find("skipped: image debian:bookworm"), std::string::npos) << ci.out;
    expect_built_once(ci.out, order, false);
    expect_merged_report(ci.out);

    Outcome cleaned = make({"clean"});
    ASSERT_EQ(cleaned.status, 0) << cleaned.err;
    ASSERT_TRUE(fs::is_directory(game / "tools-cache"));
    Outcome again = run_ci(".gitlab-ci.yml");
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    expect_built_once(again.out, order, true);
    expect_merged_report(again.out);

    // A shard built with TESTS=party, a ROM of its own.
    const std::string built = sha256sum(game / "build/test.elf");
    run_shard_two_again({"TESTS=party"});
    EXPECT_NE(sha256sum(game / "build/test.elf"), built);
    expect_merge_refused(
        ".gitlab-ci.yml",
        "shards disagree on TESTS: none in report-1.xml, report-3.xml; 'party' in report-2.xml");
}

// The reader of the CI files refuses, before any job runs, what the runs above would not prove.
TEST_F(ExampleGame, CiReaderRefusesWhatItCannotStandFor)
{
    std::string workflow = read_file(game / ".github/workflows/test.yml");
    const std::string fail_fast = "      fail-fast: false\n";
    ASSERT_NE(workflow.find(fail_fast), std::string::npos);
    workflow.erase(workflow.find(fail_fast), fail_fast.size());
    write_file(game / "cancelling.yml", workflow);
    std::string pipeline = read_file(game / ".gitlab-ci.yml");
    const std::string merge_packages = "python3-junitparser\n";
    ASSERT_NE(pipeline.find(merge_packages), std::string::npos);
    pipeline.replace(pipeline.find(merge_packages), merge_packages.size(), "\n");
    write_file(game / "unmerged.yml", pipeline);

    const struct {
        std::string file, err;
    } cases[] = {
        {"cancelling.yml",
         "ci_jobs.py: cancelling.yml: cannot run here: job 'test': a matrix without fail-fast: "
         "false cancels the other entries when one fails\n"},
        {"unmerged.yml",
         "ci_jobs.py: unmerged.yml: cannot run here: no install step names python3-junitparser\n"},
    };
    for (const auto &c : cases) {
        Outcome refused = run_ci(c.file);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.err);
        EXPECT_EQ(refused.status, 3);
    }
}

// The folders that scripts/add-tools puts into a game: where in the game, where from in the
// tools, and the program a build leaves in the folder.
struct ToolFolder {
    std::string copy, original, program;
};
const ToolFolder tool_folders[] = {
    {"tools/rostergen", "tools/rostergen", "rostergen"},
    {"tools/swarmrun", "tools/swarmrun", "swarmrun"},
    {"tools/symset", "tools/symset", "symset"},
    {"tools/romtest-executor", "romtest/executor", "romtest-executor"},
    {"test/kit", "romtest/rom/kit", ""},
};

const std::string added_every_folder =
    "add-tools: tools/rostergen/ from tools/rostergen/\n"
    "add-tools: tools/swarmrun/ from tools/swarmrun/\n"
    "add-tools: tools/symset/ from tools/symset/\n"
    "add-tools: tools/romtest-executor/ from romtest/executor/\n"
    "add-tools: test/kit/ from romtest/rom/kit/\n"
    "add-tools: tools/docs/ from docs/\n";

// scripts/add-tools runs from a copy of the tools' tree, the folders it copies from and the
// script: a tree the tests may change, and one whose loss would cost nothing.
class AddTools : public testing::Test {
protected:
    TempDir temp;
    fs::path tools = temp.path / "tools-tree";
    fs::path game = temp.path / "game";

    void SetUp() override
    {
        for (const char *file : {"VERSION", "CMakeLists.txt", "README.md", "scripts/add-tools"}) {
            fs::create_directories((tools / file).parent_path());
            fs::copy_file(SOURCE_DIR "/" + std::string(file), tools / file);
        }
        for (const ToolFolder &folder : tool_folders) {
            fs::create_directories(tools / folder.original);
            fs::copy(SOURCE_DIR "/" + folder.original, tools / folder.original, fs::copy_options::recursive);
        }
        fs::copy(SOURCE_DIR "/docs", tools / "docs", fs::copy_options::recursive);
        fs::create_directory(game);
    }

    Outcome add_tools(const fs::path &target, const std::vector<std::string> &env = {}) const
    {
        return run_program({.argv = {tools / "scripts/add-tools", target}, .env = env});
    }

    // A newer version of the tools: a file changed in every folder, two gone, one new.
    void change_the_tools() const
    {
        write_file(tools / "VERSION", "9.9.9\n");
        for (const ToolFolder &folder : tool_folders)
            if (!folder.program.empty())
                write_file(tools / folder.original / "Makefile",
                           read_file(tools / folder.original / "Makefile") + "# newer\n");
        write_file(tools / "romtest/rom/kit/rom.ld",
                   read_file(tools / "romtest/rom/kit/rom.ld") + "/* newer */\n");
        fs::remove(tools / "tools/swarmrun/fatal.h");
        fs::remove(tools / "tools/symset/help.h");
        write_file(tools / "tools/symset/added.h", "// newer\n");
    }
};

// The names of the regular files at the top of a folder, sorted.
std::vector<std::string> files_in(const fs::path &folder)
{
    std::vector<std::string> files;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// What a game builds from: the folder's files without unit tests and the built program, with
// the tools' version in a tool's folder, and the list of what was put there.
std::vector<std::string> buildable(const fs::path &folder, const std::string &program)
{
    std::vector<std::string> files = files_in(folder);
    std::erase_if(files,
                  [&](const std::string &file) { return file.ends_with("_test.cpp") || file == program; });
    if (!program.empty())
        files.push_back("VERSION");
    files.push_back(".add-tools.sha256");
    std::sort(files.begin(), files.end());
    return files;
}

// Everything in a tree, each entry with what it is: a link and where it leads, a folder, or a
// file and its bytes.
std::map<std::string, std::string> snapshot(const fs::path &tree)
{
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(tree)) {
        std::string name = fs::relative(entry.path(), tree);
        if (entry.is_symlink())
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "folder";
        else
            entries[name] = "file " + read_file(entry.path());
    }
    return entries;
}

TEST_F(AddTools, CopiesWhatAGameBuildsFromWithTheListOfIt)
{
    Outcome added = add_tools(game);
    EXPECT_EQ(added.out, added_every_folder);
    EXPECT_EQ(added.err, "");
    EXPECT_EQ(added.status, 0);
    for (const ToolFolder &folder : tool_folders) {
        SCOPED_TRACE(folder.copy);
        EXPECT_EQ(files_in(game / folder.copy), buildable(SOURCE_DIR "/" + folder.original, folder.program));
        for (const fs::directory_entry &entry : fs::directory_iterator(game / folder.copy))
            EXPECT_FALSE(entry.is_directory()) << entry.path();
        if (!folder.program.empty()) {
            EXPECT_EQ(read_file(game / folder.copy / "VERSION"), read_file(SOURCE_DIR "/VERSION"));
        }
        // The list is what sha256sum checks, a line for every file but itself.
        Outcome checked =
            run_program({.argv = {"/usr/bin/sha256sum", "--check", "--strict", ".add-tools.sha256"},
                         .cwd = game / folder.copy});
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
        EXPECT_EQ(lines_of(checked.out).size(), files_in(game / folder.copy).size() - 1);
    }
    EXPECT_TRUE(fs::perms::owner_exec ==
                (fs::status(game / "tools/swarmrun/merge-reports").permissions() & fs::perms::owner_exec));
    // The documentation that each program's --help names: the README beside the guides.
    std::vector<std::string> guides = buildable(SOURCE_DIR "/docs", "");
    guides.insert(std::upper_bound(guides.begin(), guides.end(), "README.md"), "README.md");
    EXPECT_EQ(files_in(game / "tools/docs"), guides);
    EXPECT_EQ(read_file(game / "tools/docs/README.md"), read_file(SOURCE_DIR "/README.md"));

    // Again with nothing new: what a build left stays, and nothing else changes.
    fs::create_directories(game / "tools/rostergen/obj");
    write_file(game / "tools/rostergen/obj/main.o", "built");
    write_file(game / "tools/rostergen/rostergen", "built");
    const std::map<std::string, std::string> before = snapshot(game);
    Outcome again = add_tools(game);
    EXPECT_EQ(again.out, added_every_folder);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(snapshot(game), before);
}

// A newer version of the tools replaces and removes only what add-tools put there and the game
// left as it was; what the game added or changed stays, the new version beside a changed file.
TEST_F(AddTools, KeepsWhatTheGameAddedOrChanged)
{
    ASSERT_EQ(add_tools(game).status, 0);
    const std::string kit_linker_script = read_file(game / "test/kit/rom.ld");
    write_file(game / "test/kit/rom.ld", kit_linker_script + "/* the game's own layout */\n");
    write_file(game / "test/kit/game.ld", "/* the game's own linker script */\n");
    write_file(game / "tools/rostergen/local_rules.cpp", "// the game's own\n");
    write_file(game / "tools/swarmrun/fatal.h", "// changed here\n");
    fs::remove(game / "tools/rostergen/Makefile");
    fs::create_symlink("../../build.mk", game / "tools/rostergen/Makefile");
    fs::remove(game / "tools/rostergen/cli.cpp");
    change_the_tools();

    Outcome updated = add_tools(game);
    EXPECT_EQ(updated.out, added_every_folder);
    EXPECT_EQ(
        updated.err,
        "add-tools: warning: tools/rostergen/Makefile was changed here and is kept; the new version is "
        "tools/rostergen/Makefile.add-tools-new\n"
        "add-tools: warning: tools/swarmrun/fatal.h was changed here and is kept; the tools no longer have "
        "it\n"
        "add-tools: warning: test/kit/rom.ld was changed here and is kept; the new version is "
        "test/kit/rom.ld.add-tools-new\n");
    EXPECT_EQ(updated.status, 0);
    // The game's.
    EXPECT_EQ(read_file(game / "test/kit/rom.ld"), kit_linker_script + "/* the game's own layout */\n");
    EXPECT_EQ(read_file(game / "test/kit/game.ld"), "/* the game's own linker script */\n");
    EXPECT_EQ(read_file(game / "tools/rostergen/local_rules.cpp"), "// the game's own\n");
    EXPECT_EQ(read_file(game / "tools/swarmrun/fatal.h"), "// changed here\n");
    EXPECT_EQ(fs::read_symlink(game / "tools/rostergen/Makefile"), "../../build.mk");
    // The tools'.
    EXPECT_EQ(read_file(game / "test/kit/rom.ld.add-tools-new"), read_file(tools / "romtest/rom/kit/rom.ld"));
    EXPECT_EQ(read_file(game / "tools/rostergen/Makefile.add-tools-new"),
              read_file(tools / "tools/rostergen/Makefile"));
    EXPECT_EQ(read_file(game / "tools/rostergen/cli.cpp"), read_file(tools / "tools/rostergen/cli.cpp"));
    for (const char *makefile :
         {"tools/swarmrun/Makefile", "tools/symset/Makefile", "tools/romtest-executor/Makefile"})
        EXPECT_TRUE(read_file(game / makefile).ends_with("# newer\n")) << makefile;
    EXPECT_EQ(read_file(game / "tools/symset/VERSION"), "9.9.9\n");
    EXPECT_EQ(read_file(game / "tools/symset/added.h"), "// newer\n");
    EXPECT_FALSE(fs::exists(game / "tools/symset/help.h"));

    // The game takes the new linker script: from then on it is the tools' again.
    fs::rename(game / "test/kit/rom.ld.add-tools-new", game / "test/kit/rom.ld");
    Outcome taken = add_tools(game);
    EXPECT_EQ(taken.err,
              "add-tools: warning: tools/rostergen/Makefile was changed here and is kept; the new version is "
              "tools/rostergen/Makefile.add-tools-new\n");
    EXPECT_EQ(taken.status, 0);
    EXPECT_FALSE(fs::exists(game / "test/kit/rom.ld.add-tools-new"));
    EXPECT_EQ(read_file(game / "tools/swarmrun/fatal.h"), "// changed here\n");
}

// Copies made before add-tools kept its list: a file that is not the new version may be the
// game's, and is kept.
TEST_F(AddTools, KeepsWhatItCannotTellFromTheGames)
{
    ASSERT_EQ(add_tools(game).status, 0);
    fs::remove(game / "tools/symset/.add-tools.sha256");
    change_the_tools();
    Outcome updated = add_tools(game);
    EXPECT_EQ(updated.err,
              "add-tools: warning: tools/symset/Makefile was not put there by add-tools and is kept; the new "
              "version is tools/symset/Makefile.add-tools-new\n"
              "add-tools: warning: tools/symset/VERSION was not put there by add-tools and is kept; the new "
              "version is tools/symset/VERSION.add-tools-new\n");
    EXPECT_EQ(updated.status, 0);
    EXPECT_EQ(read_file(game / "tools/symset/Makefile"), read_file(SOURCE_DIR "/tools/symset/Makefile"));
    EXPECT_TRUE(fs::exists(game / "tools/symset/help.h"));
}

// A target that leads into the tools' own tree, through any link, is refused before anything is
// touched, in the game or in the tools.
TEST_F(AddTools, RefusesTargetsInItsOwnTree)
{
    fs::create_directories(game / "linked");
    fs::create_symlink(tools / "tools", game / "linked/tools");
    fs::create_directories(game / "kit-linked/test");
    fs::create_symlink(tools / "romtest/rom/kit", game / "kit-linked/test/kit");
    fs::create_directories(tools / "examples/game");
    const std::map<std::string, std::string> tools_before = snapshot(tools), game_before = snapshot(game);
    const struct {
        fs::path target;
        std::string err;
        int status;
    } cases[] = {
        {tools, "add-tools: '" + tools.string() + "' is the build tools' own tree; name a game's\n", 1},
        // A game whose tools/ links to the tools' own: a copy there would cost them their tests.
        {game / "linked",
         "add-tools: '" + (game / "linked/tools/rostergen").string() +
             "' leads into the build tools' own tree (" + (tools / "tools/rostergen").string() +
             "); name a game's\n",
         1},
        {game / "kit-linked",
         "add-tools: '" + (game / "kit-linked/test/kit").string() +
             "' leads into the build tools' own tree (" + (tools / "romtest/rom/kit").string() +
             "); name a game's\n",
         1},
        {tools / "examples/game",
         "add-tools: '" + (tools / "examples/game/tools/rostergen").string() +
             "' leads into the build tools' own tree (" + (tools / "examples/game/tools/rostergen").string() +
             "); name a game's\n",
         1},
        {temp.path / "missing", "add-tools: no folder '" + (temp.path / "missing").string() + "'\n", 1},
        {"-h", "usage: scripts/add-tools GAME_DIR\n", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        Outcome refused = add_tools(c.target);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, c.err);
        EXPECT_EQ(refused.status, c.status);
        EXPECT_TRUE(snapshot(tools) == tools_before);
        EXPECT_TRUE(snapshot(game) == game_before);
    }
    EXPECT_FALSE(fs::exists(temp.path / "missing"));

    // A folder that the tools' git ignores is no part of their repository: make check sets up
    // the example game in the build folder.
    write_file(tools / ".gitignore", "/build*/\n");
    ASSERT_EQ(run_program({.argv = {"/usr/bin/git", "init", "-q", tools}}).status, 0);
    fs::create_directories(tools / "build/example_game");
    Outcome in_build = add_tools(tools / "build/example_game");
    EXPECT_EQ(in_build.err, "");
    EXPECT_EQ(in_build.status, 0);
    EXPECT_TRUE(fs::exists(tools / "build/example_game/tools/rostergen/main.cpp"));
    EXPECT_EQ(add_tools(tools / "examples/game").status, 1);
}

// The kit and the executor each carry what they agree on; copies that differ are refused
// before anything is touched, so that a game never gets a pair that disagrees.
TEST_F(AddTools, RefusesAKitAndAnExecutorThatDisagree)
{
    write_file(tools / "romtest/executor/runner_contract.h",
               read_file(tools / "romtest/executor/runner_contract.h") + "#define MARK_EXTRA \"extra\"\n");
    Outcome refused = add_tools(game);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "add-tools: romtest/executor/runner_contract.h is not romtest/rom/kit/runner_contract.h; "
              "nothing changed\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(fs::is_empty(game));
}

// An update that fails halfway, or is interrupted, leaves the game as it was: the folders it
// had swapped are put back, no staging folder is left, and the message names the cause.
TEST_F(AddTools, FailureLeavesTheGameAsItWas)
{
    ASSERT_EQ(add_tools(game).status, 0);
    write_file(game / "test/kit/game.ld", "/* the game's own */\n");
    change_the_tools();
    const std::map<std::string, std::string> before = snapshot(game);
    auto expect_as_it_was = [&](const Outcome &failed, const std::string &err, int status) {
        EXPECT_EQ(failed.out, "");
        EXPECT_EQ(failed.err, err);
        EXPECT_EQ(failed.status, status);
        EXPECT_TRUE(snapshot(game) == before);
        for (const auto &[name, what] : snapshot(game))
            EXPECT_EQ(name.find(".add-tools-"), std::string::npos) << name;
    };

    // tools/symset read-only, in a mount namespace of its own.
    const std::string read_only =
        "mount --bind \"$1/tools/symset\" \"$1/tools/symset\" && "
        "mount -o remount,bind,ro \"$1/tools/symset\" && exec \"$0\" \"$1\"";
    Outcome namespaced = run_program({.argv = {"/usr/bin/unshare", "-m", "/bin/bash", "-c", read_only,
                                               tools / "scripts/add-tools", game}});
    if (namespaced.err.starts_with("unshare:") || namespaced.err.starts_with("mount:"))
        GTEST_SKIP() << "no mount namespace of its own here: " << namespaced.err;
    expect_as_it_was(namespaced, "add-tools: cannot write in tools/symset/: Read-only file system\n", 1);

    // A file of tools/symset that cannot be replaced: rostergen and swarmrun were swapped already.
    const fs::path stuck = game / "tools/symset/Makefile";
    if (run_program({.argv = {"/usr/bin/chattr", "+i", stuck}}).status == 0) {
        Outcome failed = add_tools(game);
        run_program({.argv = {"/usr/bin/chattr", "-i", stuck}});
        expect_as_it_was(failed, "add-tools: cannot replace tools/symset/Makefile: Operation not permitted\n",
                         1);
    }

    // Interrupted while it swaps: mv itself sends the signal, on its third run.
    const fs::path bin = temp.path / "bin";
    fs::create_directory(bin);
    temp.script("bin/mv",
                "count=$(cat \"$0.count\" 2>/dev/null || echo 0)\n"
                "echo $((count + 1)) >\"$0.count\"\n"
                "[ \"$count\" = 2 ] && kill -TERM $PPID\n"
                "exec /bin/mv \"$@\"\n");
    Outcome interrupted = add_tools(game, {"PATH=" + bin.string() + ":" + getenv("PATH")});
    expect_as_it_was(interrupted, "add-tools: interrupted by SIGTERM; nothing changed\n", 128 + SIGTERM);
    EXPECT_GT(std::stoi(read_file(bin / "mv.count")), 3);
}

}  // namespace

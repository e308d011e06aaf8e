// Runs swarmrun as the build does: from a project root of its own that holds the patch tool
// at tools/symset/symset, with the stand-in executor playing a test plan.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/program.h"
#include "testsupport/project_root.h"
#include "testsupport/report.h"
#include "testsupport/text.h"

namespace harness {

inline const std::string executor = FAKE_EXECUTOR;
inline const std::string rom = TESTROM_ELF;

// The properties after the runner count and the shard in read_report's suite line of a run of
// the test ROM: the ROM's hash and the selections, none.
inline std::string rom_identity()
{
    return " rom.sha256=" + sha256sum(rom) + " tests= swarmrun.tests=";
}

// What a run adds to a program's environment: the plan the stand-in executor plays, and more.
inline std::vector<std::string> environment(const std::string &plan,
                                            const std::vector<std::string> &more = {})
{
    std::vector<std::string> env = {"FAKE_EXECUTOR_PLAN=" + plan};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

// swarmrun over the test ROM with the stand-in executor and the plan text, started.
inline Process start_plan(const ProjectRoot &root, const std::string &plan,
                          const std::vector<std::string> &more_env = {})
{
    return Process({.argv = {SWARMRUN_BIN, executor, "objcopy-unused", rom},
                    .cwd = root.path,
                    .env = environment(root.write("plan", plan), more_env)});
}

// The same, run to its end.
inline Outcome run_plan(const ProjectRoot &root, const std::string &plan,
                        const std::vector<std::string> &more_env = {})
{
    return start_plan(root, plan, more_env).finish();
}

// swarmrun run through bash: shell sets up its standard streams, with swarmrun's command line in
// "$@".
inline Process start_in_shell(const ProjectRoot &root, const std::string &shell, const std::string &plan,
                              const std::vector<std::string> &more_env = {})
{
    return Process({.argv = {"/bin/bash", "-c", shell, "bash", SWARMRUN_BIN, executor, "objcopy", rom},
                    .cwd = root.path,
                    .env = environment(root.write("plan", plan), more_env)});
}

// The process id written to file, by a shell before it became swarmrun or by a process of the
// plan; -1 when none came within a few seconds.
inline pid_t wait_for_pid_file(const std::filesystem::path &file)
{
    for (int tries = 0; tries < 5000; tries++) {
        pid_t pid = 0;
        if (std::ifstream(file) >> pid)
            return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

// The runner processes of swarmrun: its children.
inline std::vector<pid_t> children_of(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; file >> child;)
        children.push_back(child);
    return children;
}

// The fields of /proc/<pid>/stat after the command name, which may hold blanks: from the
// state on.
inline std::istringstream stat_fields(const std::filesystem::path &process)
{
    // Read with stdio: a process that ends while it is read fails the read, never the test.
    char text[4096];
    size_t size = 0;
    if (FILE *file = fopen((process / "stat").c_str(), "r")) {
        size = fread(text, 1, sizeof text, file);
        fclose(file);
    }
    std::string stat(text, size);
    size_t end = stat.rfind(')');
    return std::istringstream(end == std::string::npos ? "" : stat.substr(end + 2));
}

// The process groups of swarmrun's children: one per runner, led by the runner's own process,
// beside the processes of the runners' groups that were left to swarmrun by their parents.
inline std::vector<pid_t> runner_groups(pid_t pid)
{
    std::vector<pid_t> groups;
    for (pid_t child : children_of(pid)) {
        std::string state;
        pid_t parent, group;
        if (stat_fields("/proc/" + std::to_string(child)) >> state >> parent >> group &&
            std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    return groups;
}

// The same, read again until count groups are found or a few seconds have passed: a runner
// that ends while its parent's children are listed may be missed in that listing.
inline std::vector<pid_t> wait_for_runner_groups(pid_t pid, size_t count)
{
    std::vector<pid_t> groups;
    for (int tries = 0; tries < 1000 && (groups = runner_groups(pid)).size() < count; tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return groups;
}

inline std::vector<pid_t> wait_for_children(pid_t pid, size_t count)
{
    std::vector<pid_t> children;
    for (int tries = 0; tries < 1000 && (children = children_of(pid)).size() < count; tries++)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return children;
}

inline std::string rom_copy_of(pid_t runner)
{
    char copy[64];
    snprintf(copy, sizeof copy, "/tmp/swarmrun-%05d", runner);
    return copy;
}

// The processes alive (not zombies) in any of the process groups.
inline std::vector<pid_t> processes_in_groups(const std::vector<pid_t> &groups)
{
    std::vector<pid_t> found;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string state;
        pid_t parent, group;
        if (stat_fields(entry.path()) >> state >> parent >> group && state != "Z" &&
            std::find(groups.begin(), groups.end(), group) != groups.end())
            found.push_back(std::stoi(name));
    }
    return found;
}

// Whether the process is alive: there, and no zombie.
inline bool is_alive(pid_t pid)
{
    std::string state;
    return stat_fields("/proc/" + std::to_string(pid)) >> state && state != "Z";
}

// Every runner of the run is gone and its ROM copy with it.
inline void expect_cleaned_up(const std::vector<pid_t> &runners, const std::string &what)
{
    for (pid_t runner : runners) {
        EXPECT_FALSE(std::filesystem::exists(rom_copy_of(runner)))
            << rom_copy_of(runner) << " after " << what;
        EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(runner)))
            << "runner " << runner << " alive after " << what;
    }
}

// The counts of a summary, its colours or none.
struct SummaryCounts {
    int failed, known_failing, assumptions_failed, to_do, known_failing_passing, passed, total;
};

// Text without its colours: every "\e[" up to the next "m" left out.
inline std::string without_colours(const std::string &out)
{
    std::string text;
    for (size_t at = 0; at < out.size(); at++) {
        if (out.compare(at, 2, "\e[") != 0)
            text += out[at];
        else if ((at = out.find('m', at)) == std::string::npos)
            break;
    }
    return text;
}

inline SummaryCounts summary_counts(const std::string &out)
{
    std::string text = without_colours(out);
    auto count = [&](const std::string &label) {
        size_t at = text.rfind("\n" + label);
        return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 1 + label.size());
    };
    return {count("- Tests FAILED :"), count("- Tests KNOWN_FAILING:"),   count("- ASSUMPTIONS_FAILED:"),
            count("- Tests TO_DO:"),   count("- KNOWN_FAILING_PASSING:"), count("- Tests PASSED:"),
            count("- Tests TOTAL:")};
}

// The counts line that read_report gives for a report of a run with that summary, where
// errors of the tests it counts as failed did not finish: their runners died in them.
inline std::string report_counts_of(const std::string &out, int errors = 0)
{
    SummaryCounts s = summary_counts(out);
    return "tests=" + std::to_string(s.total) + " failures=" + std::to_string(s.failed - errors) +
           " errors=" + std::to_string(errors) +
           " skipped=" + std::to_string(s.known_failing + s.assumptions_failed + s.to_do);
}

}  // namespace harness

#pragma once

// swarmrun run as a game's build runs it, on the real executor: from a temporary
// project root that holds the patch tool, with make's -j for the runner count, and
// the runner's output read back per runner.

#include "testsupport/program.h"
#include "testsupport/project_root.h"

#include <map>
#include <string>
#include <vector>

// The ASAN_OPTIONS entry that lets a sanitizer-built executor run under stdbuf, which
// preloads its library ahead of the sanitizer runtime.
std::string asan_options_for_stdbuf();

// Runs swarmrun over `rom` with `runners` runners. `executor_options` (such as a
// frame limit) reach the executor through a wrapper script, since swarmrun's own
// command line for the executor is fixed. A run that does not end within two minutes
// is killed (status 124): a hang guard, far beyond what any of these runs takes.
Outcome run_swarm(const std::string &rom, int runners, const std::vector<std::string> &executor_options = {});

// The same run in `root`, the real executor with `environment` added ("NAME=value").
Outcome run_swarm_in(const ProjectRoot &root, const std::string &executor, const std::string &rom,
                     int runners, const std::vector<std::string> &environment = {});

// A test in ROM order and what its result line shows after "name: ": the result text
// and the held-back lines after it. An empty `shown` is a test that reports nothing.
struct TestOutcome {
    std::string name;
    std::string shown;
};

using Blocks = std::map<int, std::vector<std::string>>;

// Each runner's result blocks (a result line and the lines after it) in the order
// they came, from swarmrun's output up to its summary.
Blocks blocks_by_runner(const std::string &results);

// The blocks of `tests` when test i runs on runner i % runners.
Blocks expected_blocks(const std::vector<TestOutcome> &tests, int runners);

// `names` in ROM order, each a test that passes and shows nothing more.
std::vector<TestOutcome> passing(const std::vector<std::string> &names);

// What swarmrun prints after the results of a run in which `tests` tests passed and none
// did anything else: "No tests found." when there were none.
std::string passing_summary(size_t tests);

// Checks a run in which `tests` ran spread over `runners`: each runner's results, then
// `summary`, nothing on standard error, and `status`.
void expect_run(const Outcome &run, const std::vector<TestOutcome> &tests, int runners,
                const std::string &summary, int status);

// `text` with each ROM copy's name "/tmp/swarmrun-<pid>" written "/tmp/swarmrun-PID".
std::string without_copy_pids(const std::string &text);

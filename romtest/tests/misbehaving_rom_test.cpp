// swarmrun over test ROMs that misbehave, on the real executor: a test that hangs or
// restarts the ROM is stopped by the executor, named by swarmrun, and fails the run,
// which still ends promptly; a suite of slow tests passes however it is spread.

#include "swarm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The frame limit between two results for these runs: far above what a quick test
// takes, and twice what each slow test takes.
const std::vector<std::string> frame_limit = {"-F", "10"};

struct StuckTest {
    const char *rom;
    const char *name;    // the second of three tests in the ROM
    const char *reason;  // the executor's line, after "EXECUTOR: ROM: "
};

const StuckTest stuck_tests[] = {
    {"hung_test.elf", "spins_in_an_empty_loop", "hung: no test result or exit within 10 frames, stopped"},
    {"restarting_test.elf", "calls_a_null_function_pointer",
     "restarted at its entry point 0x08000000, stopped"},
};

class StuckRun : public testing::TestWithParam<int> {};

TEST_P(StuckRun, TheStuckTestIsNamedAndFailsTheRun)
{
    int runners = GetParam();
    for (const StuckTest &stuck : stuck_tests) {
        SCOPED_TRACE(stuck.rom);
        Outcome run = run_swarm(ROM_DIR "/" + std::string(stuck.rom), runners, frame_limit);
        ASSERT_NE(run.status, 124) << "swarmrun did not end";
        // The stuck test's runner runs nothing after it; the other runners finish.
        int stuck_runner = 1 % runners;
        std::vector<TestOutcome> tests = {
            {"passes_first", "PASS\n"},
            {stuck.name, ""},
            {"passes_last", 2 % runners == stuck_runner ? "" : "PASS\n"},
        };
        size_t summary_start = run.out.find("\n\n") + 1;
        ASSERT_NE(summary_start, 0u) << run.out;
        EXPECT_EQ(blocks_by_runner(run.out.substr(0, summary_start)), expected_blocks(tests, runners));
        char named[128];
        std::snprintf(named, sizeof named, "runner %d exited with status 2 during test '%s'\n", stuck_runner,
                      stuck.name);
        EXPECT_EQ(without_copy_pids(run.err),
                  EXECUTOR_BIN ": /tmp/swarmrun-PID: " + std::string(stuck.reason) + "\n" + named);
        EXPECT_EQ(run.status, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Runners, StuckRun, testing::Values(1, 4));

class SlowRun : public testing::TestWithParam<int> {};

// 64 tests of 5 frames each: 320 frames on one runner, 80 on each of four, under a
// limit of 10 frames between two results.
TEST_P(SlowRun, EveryTestPassesWithinTheFrameLimitBetweenResults)
{
    int runners = GetParam();
    std::vector<TestOutcome> tests;
    for (int group = 0; group < 8; ++group) {
        for (int test = 0; test < 8; ++test)
            tests.push_back({"slow_" + std::to_string(group) + std::to_string(test), "PASS\n"});
    }
    Outcome run = run_swarm(ROM_DIR "/slow_tests.elf", runners, frame_limit);
    size_t summary_start = run.out.find("\n\n") + 1;
    ASSERT_NE(summary_start, 0u) << run.out;
    EXPECT_EQ(blocks_by_runner(run.out.substr(0, summary_start)), expected_blocks(tests, runners));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Runners, SlowRun, testing::Values(1, 4));

}  // namespace

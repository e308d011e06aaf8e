// swarmrun over test ROMs that misbehave, on the real executor: a test that hangs or
// restarts the ROM fails alone, with its reason, and the tests after it still run; the
// run ends promptly; a suite of slow tests passes however it is spread.

#include "expected_output.h"
#include "swarm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frame limit between two results for these runs: far above what a quick test
// takes, and twice what each slow test takes.
const std::vector<std::string> frame_limit = {"-F", "10"};

struct StuckTest {
    const char *rom;
    const char *source;
    int lines[3];      // where its three tests are defined
    const char *name;  // the second of them
    const char *shown;
};

const StuckTest stuck_tests[] = {
    {"hung_test.elf",
     "hung_test.c",
     {6, 11, 17},
     "spins_in_an_empty_loop",
     "FAIL: hung\nhung: no result within 10 frames, stopped at <spins_in_an_empty_loop>; ROMTEST_FRAME_LIMIT "
     "or -F "
     "sets the limit\n"},
    {"restarting_test.elf",
     "restarting_test.c",
     {8, 13, 18},
     "calls_a_null_function_pointer",
     "FAIL: restarted the ROM\nrestarted the ROM at its entry point 0x08000000\n"},
};

class StuckRun : public testing::TestWithParam<int> {};

TEST_P(StuckRun, TheStuckTestFailsAloneAndTheOthersRun)
{
    int runners = GetParam();
    for (const StuckTest &stuck : stuck_tests) {
        SCOPED_TRACE(stuck.rom);
        Outcome run = run_swarm(ROM_DIR "/" + std::string(stuck.rom), runners, frame_limit);
        ASSERT_NE(run.status, 124) << "swarmrun did not end";
        std::string source = std::string("romtest/tests/fixtures/") + stuck.source;
        std::vector<TestOutcome> tests = {
            {"passes_first", "PASS\n"},
            {stuck.name, stuck.shown},
            {"passes_last", "PASS\n"},
        };
        std::vector<CountedTest> counted = {
            {"passes_first", source + ":" + std::to_string(stuck.lines[0]), 'P'},
            {stuck.name, source + ":" + std::to_string(stuck.lines[1]), 'F'},
            {"passes_last", source + ":" + std::to_string(stuck.lines[2]), 'P'},
        };
        expect_run(run, tests, runners, expected_summary(counted, runners), 1);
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

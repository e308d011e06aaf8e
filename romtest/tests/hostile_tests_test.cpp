// Attacks on the schedule: a test that wipes work RAM through the BIOS or by DMA, overwrites
// the runner count and index, runs the stack through all of work RAM, writes past its data
// after a failed check, prints a line feed and a protocol line inside a message, sends the
// runner's test marker, or reports a pass and exits. Each is a fixture ROM of its own, with
// ordinary tests around it, run on one runner, on two and across three shards: every test is
// reported once, as its own result or as a failure that says what it did, the failed check
// is never hidden, and the run fails.

#include "expected_output.h"
#include "swarm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/report.h"

namespace {

const std::string source = "romtest/tests/fixtures/hostile_tests.c";

// The line of `text` in the fixture's source, from 1: names and positions come from there.
int line_of(const std::string &text)
{
    std::ifstream file(SOURCE_DIR "/" + source);
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
        if (line.find(text) != std::string::npos)
            return number;
    ADD_FAILURE() << "no '" << text << "' in " << source;
    return 0;
}

struct Expected {
    std::string name;
    char code;
    std::string shown;  // after "name: "
};

Expected passes(const std::string &name)
{
    return {name, 'P', "PASS\n"};
}

const std::vector<Expected> before = {passes("passes_first"), passes("passes_second"),
                                      passes("passes_third")};

std::vector<Expected> after()
{
    return {
        {"fails_a_check", 'F',
         "FAIL\n" + source + ":" + std::to_string(line_of("EXPECT_EQ(2 + 2, 5)")) +
             ": EXPECT_EQ(2 + 2, 5) failed in <fails_a_check>\n    actual 4, expected 5\n"},
        passes("passes_fourth"),
        passes("passes_fifth"),
        passes("passes_last"),
    };
}

struct Attack {
    const char *rom;  // hostile_<rom>.elf
    std::vector<Expected> attack;
};

std::vector<Attack> attacks()
{
    const std::string forged = "FAIL: a protocol line of its own\n";
    return {
        {"ram_reset", {passes("resets_all_ram_through_the_bios")}},
        {"dma", {passes("fills_work_ram_by_dma")}},
        {"runner_index", {passes("overwrites_the_runner_count_and_index")}},
        {"deep_recursion", {passes("recurses_through_all_work_ram")}},
        {"data_overflow",
         {{"overflows_its_data_after_a_failed_check", 'F',
           "FAIL\n" + source + ":" + std::to_string(line_of("EXPECT_EQ(table[0], 5)")) +
               ": EXPECT_EQ(table[0], 5) failed in <overflows_its_data_after_a_failed_check>\n"
               "    actual 1, expected 5\n"}}},
        {"line_feed",
         {{"prints_a_prefixed_result_after_a_line_feed", 'P', "PASS\nx\nGBA Debug: :PPASS\n"},
          {"prints_a_result_after_a_line_feed", 'F',
           forged + "y\nwrote a line of the test protocol itself: :PPASS\n"}}},
        {"test_marker",
         {{"sends_the_runners_test_marker", 'F',
           "FAIL: a marker out of place\nsent the test runner's marker 'test 2' out of its place\n"}}},
        {"result_and_exit",
         {{"reports_a_pass_and_exits", 'F', forged + "wrote a line of the test protocol itself: :PPASS\n"}}},
    };
}

std::vector<Expected> tests_of(const Attack &attack)
{
    std::vector<Expected> tests = before;
    tests.insert(tests.end(), attack.attack.begin(), attack.attack.end());
    for (const Expected &test : after())
        tests.push_back(test);
    return tests;
}

std::vector<TestOutcome> outcomes(const std::vector<Expected> &tests)
{
    std::vector<TestOutcome> result;
    for (const Expected &test : tests)
        result.push_back({test.name, test.shown});
    return result;
}

std::vector<CountedTest> counted(const std::vector<Expected> &tests)
{
    std::vector<CountedTest> result;
    for (const Expected &test : tests)
        result.push_back(
            {test.name, source + ":" + std::to_string(line_of("TEST(" + test.name + ")")), test.code});
    return result;
}

std::string rom_of(const Attack &attack)
{
    return ROM_DIR "/hostile_" + std::string(attack.rom) + ".elf";
}

class HostileTest : public testing::TestWithParam<int> {};

TEST_P(HostileTest, EveryTestIsReportedOnceAndTheRunFails)
{
    int runners = GetParam();
    for (const Attack &attack : attacks()) {
        SCOPED_TRACE(attack.rom);
        std::vector<Expected> tests = tests_of(attack);
        expect_run(run_swarm(rom_of(attack), runners), outcomes(tests), runners,
                   expected_summary(counted(tests), runners), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Runners, HostileTest, testing::Values(1, 2));

size_t count_of(const std::vector<Expected> &tests, char code)
{
    size_t count = 0;
    for (const Expected &test : tests)
        count += test.code == code;
    return count;
}

// Three machines of one runner: together they report every test once, in the reports too.
TEST(HostileTestInCi, TheShardsReportEveryTestOnce)
{
    for (const Attack &attack : attacks()) {
        SCOPED_TRACE(attack.rom);
        std::vector<Expected> tests = tests_of(attack);
        ProjectRoot root;
        Blocks blocks;
        size_t reported = 0;
        size_t failures = 0;
        for (int k = 1; k <= 3; k++) {
            std::string shard = std::to_string(k) + "/3";
            std::string report = root.path / ("shard-" + std::to_string(k) + ".xml");
            Outcome run = run_swarm_in(root, EXECUTOR_BIN, rom_of(attack), 1,
                                       {"SWARMRUN_SHARD=" + shard, "SWARMRUN_JUNIT=" + report});
            EXPECT_EQ(run.err, "") << shard;
            size_t summary_start = run.out.find("\n\n") + 1;
            ASSERT_NE(summary_start, 0u) << run.out;
            for (auto &[runner, runner_blocks] : blocks_by_runner(run.out.substr(0, summary_start)))
                EXPECT_TRUE(blocks.emplace(runner, runner_blocks).second) << "runner " << runner << " twice";
            std::vector<std::string> lines = report_lines(report);
            ASSERT_FALSE(lines.empty()) << shard;
            size_t shard_tests = 0;
            size_t shard_failures = 0;
            ASSERT_EQ(std::sscanf(lines[0].c_str(), "tests=%zu failures=%zu", &shard_tests, &shard_failures),
                      2)
                << lines[0];
            reported += shard_tests;
            failures += shard_failures;
        }
        EXPECT_EQ(blocks, expected_blocks(outcomes(tests), 3));
        EXPECT_EQ(reported, tests.size());
        EXPECT_EQ(failures, count_of(tests, 'F'));
    }
}

}  // namespace

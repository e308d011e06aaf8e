// swarmrun driving the real executor over the real test ROM, in a temporary project
// root that holds the patch tool: every test runs exactly once, on the runner its
// index selects and in ROM order within that runner, with its held-back output
// (addresses named by the symbol table) right after its result, then the summary. The
// ROM is built with every test, whatever TESTS keeps in the one a developer runs.

#include "testsupport/report.h"
#include "swarm.h"
#include "testsupport/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// In ROM order: the sources' link order, and definition order within a source.
const std::vector<TestOutcome> rom_tests = {
    {"damage_of_a_plain_strike", "PASS\n"},
    {"damage_applies_each_modifier", "PASS\n"},
    {"damage_floors_only_at_the_end", "PASS\n"},
    {"damage_is_at_least_one_unless_immune", "PASS\n"},
    {"damage_grows_with_the_roll", "PASS\n"},
    {"damage_critical_never_hits_softer", "PASS\n"},
    {"damage_at_the_stat_limits_does_not_overflow", "PASS\n"},
    {"affinity_multipliers", "PASS\n"},
    {"fixed_from_int_scales_by_256", "PASS\n"},
    {"fixed_floor_rounds_towards_minus_infinity", "PASS\n"},
    {"fixed_round_takes_halves_away_from_zero", "PASS\n"},
    {"fixed_mul_multiplies_and_truncates", "PASS\n"},
    {"fixed_mul_keeps_products_beyond_16_bits", "PASS\n"},
    {"fixed_div_divides_and_truncates", "PASS\n"},
    {"fixed_percent_scales_by_a_fraction", "PASS\n"},
    {"fixed_lerp_interpolates_between_ends", "PASS\n"},
    {"stat_at_level_grows_four_percent_per_level", "PASS\n"},
    {"experience_for_level_by_pace", "PASS\n"},
    {"level_for_experience_inverts_the_thresholds", "PASS\n"},
    {"level_for_experience_stays_within_the_cap", "PASS\n"},
    {"rng_follows_the_xorshift32_sequence", "PASS\n"},
    {"rng_zero_seed_does_not_stick_at_zero", "PASS\n"},
    {"rng_same_seed_replays_the_same_draws", "PASS\n"},
    {"rng_below_maps_the_high_bits", "PASS\nrng_below(100) from seed 12345: 77 39 65 45 16\n"},
    {"rng_below_covers_every_value_and_no_more", "PASS\n"},
    {"rng_below_one_is_always_zero", "PASS\n"},
    {"rng_range_includes_both_ends", "PASS\n"},
    {"rng_chance_of_0_and_100_percent_is_certain", "PASS\n"},
    {"deliberate_failure_names_its_function",
     "FAIL\n"
     "romtest/rom/outcomes_test.c:19: EXPECT_EQ(damage(&strike), 150) failed in "
     "<deliberate_failure_names_its_function>\n"
     "    actual 146, expected 150\n"},
    {"fixed_div_rounds_to_nearest",
     "KNOWN_FAILING\n"
     "romtest/rom/outcomes_test.c:25: EXPECT_EQ(fixed_div(fixed_from_int(2), fixed_from_int(3)), 171) failed "
     "in "
     "<fixed_div_rounds_to_nearest>\n"
     "    actual 170, expected 171\n"},
    {"guarding_against_a_resisted_strike_quarters_it", "KNOWN_FAILING, but PASSED\n"},
    {"damage_of_status_effects", "TO_DO\n"},
    {"damage_above_the_level_cap",
     "ASSUMPTIONS_FAILED\n"
     "romtest/rom/outcomes_test.c:50: ASSUME(MAX_LEVEL > 100) does not hold\n"},
};

const std::string summary =
    "\n"
    "  \e[31mFAILED\e[0m tests:\n"
    "  - \e[31mromtest/rom/outcomes_test.c:9\e[0m - deliberate_failure_names_its_function.\n"
    "\n"
    "  Tests with \e[33mASSUMPTIONS_FAILED\e[0m:\n"
    "  - \e[33mromtest/rom/outcomes_test.c:48\e[0m - damage_above_the_level_cap.\n"
    "\n"
    "  \e[33mKNOWN_FAILING\e[0m tests \e[32mPASSING\e[0m:\n"
    "  - \e[32mromtest/rom/outcomes_test.c:28\e[0m - guarding_against_a_resisted_strike_quarters_it.\n"
    "\n"
    "- Tests \e[31mFAILED\e[0m :         1    Add TESTS='X' to run tests with the defined prefix.\n"
    "- Tests \e[33mKNOWN_FAILING\e[0m:   1\n"
    "- \e[33mASSUMPTIONS_FAILED\e[0m:    1\n"
    "- Tests \e[33mTO_DO\e[0m:           1\n"
    "- \e[32mKNOWN_FAILING_PASSING\e[0m: 1   \e[33mPlease remove KNOWN_FAILING if these tests intentionally "
    "PASS\e[0m\n"
    "- Tests \e[32mPASSED\e[0m:          28\n"
    "- Tests \e[34mTOTAL\e[0m:           33\n"
    "\n";

class RealRun : public testing::TestWithParam<int> {};

TEST_P(RealRun, EveryTestRunsOnceOnItsRunnerAndTheSummaryCountsThem)
{
    int runners = GetParam();
    Outcome run = run_swarm(ROM_DIR "/romtest_unfiltered.elf", runners);
    expect_run(run, rom_tests, runners, summary, 1);  // the runner with the deliberate failure exits with 1
}

INSTANTIATE_TEST_SUITE_P(Runners, RealRun, testing::Values(1, 4, 32));

// The case lines of a report, in name order: shards and runners deliver them in their own order.
std::vector<std::string> sorted_cases(const std::vector<std::string> &report)
{
    std::vector<std::string> cases;
    for (const std::string &line : report)
        if (line.rfind("case ", 0) == 0)
            cases.push_back(line);
    std::sort(cases.begin(), cases.end());
    return cases;
}

// The ROM split over three machines of two runners: each shard's runners are runners 2k-2 and
// 2k-1 of six, so together they run every test once on the runner it would have in one run
// of six. The three reports merged are the report of a whole run.
TEST(RealRunInCi, ShardsRunEveryTestOnceAndMergeIntoTheWholeRun)
{
    ProjectRoot root;
    const std::string rom = ROM_DIR "/romtest_unfiltered.elf";
    Outcome whole = run_swarm_in(root, EXECUTOR_BIN, rom, 2, {"SWARMRUN_JUNIT=whole.xml"});
    ASSERT_EQ(whole.status, 1) << whole.err;
    std::vector<std::string> whole_report = report_lines(root.path / "whole.xml");
    ASSERT_FALSE(whole_report.empty());
    EXPECT_EQ(whole_report[0], "tests=33 failures=1 errors=0 skipped=3");

    Blocks blocks;
    std::vector<std::string> shard_reports;
    for (int k = 1; k <= 3; k++) {
        std::string shard = std::to_string(k) + "/3";
        std::string report = root.path / ("shard-" + std::to_string(k) + ".xml");
        Outcome run =
            run_swarm_in(root, EXECUTOR_BIN, rom, 2, {"SWARMRUN_SHARD=" + shard, "SWARMRUN_JUNIT=" + report});
        EXPECT_EQ(run.err, "") << shard;
        size_t summary_start = run.out.find("\n\n") + 1;
        ASSERT_NE(summary_start, 0u) << run.out;
        for (auto &[runner, runner_blocks] : blocks_by_runner(run.out.substr(0, summary_start))) {
            EXPECT_TRUE(runner >= 2 * k - 2 && runner <= 2 * k - 1)
                << "runner " << runner << " in shard " << shard;
            EXPECT_TRUE(blocks.emplace(runner, runner_blocks).second) << "runner " << runner << " twice";
        }
        std::vector<std::string> lines = report_lines(report);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE(lines[1].find(" runners=2 shard=" + shard), std::string::npos) << lines[1];
        shard_reports.push_back(report);
    }
    EXPECT_EQ(blocks, expected_blocks(rom_tests, 6));

    std::string merged = root.path / "merged.xml";
    Outcome merge = run_program({{"/usr/bin/python3", "-m", "junitparser", "merge", shard_reports[0],
                                  shard_reports[1], shard_reports[2], merged}});
    ASSERT_EQ(merge.status, 0) << merge.err;
    std::vector<std::string> merged_report = report_lines(merged);
    ASSERT_FALSE(merged_report.empty());
    EXPECT_EQ(merged_report[0], whole_report[0]);
    EXPECT_EQ(sorted_cases(merged_report), sorted_cases(whole_report));
}

}  // namespace

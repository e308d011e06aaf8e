// Which tests run, through swarmrun on the real executor. The TESTS prefix compiled into a
// ROM: the runners share the tests whose names begin with it, in ROM order, as if they were
// the only ones; a prefix that no name begins with leaves no test; an empty one keeps all.
// SWARMRUN_TESTS at run time: on any number of runners and across shards, the tests that
// run are those it selects, each once.

#include "swarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(TestsPrefix, KeepsTheTestsWhoseNamesBeginWithItAndSharesThem)
{
    const struct {
        const char *rom;
        const char *prefix;
        int runners;
        std::vector<std::string> kept;
    } cases[] = {
        {"prefix_alpha.elf",
         "alpha",
         4,
         {"alpha_first", "alpha_second", "alpha", "alpha_third", "alpha_fourth", "alphabet"}},
        {"prefix_none.elf", "omega", 3, {}},
        {"prefix_empty.elf",
         "",
         3,
         {"alpha_first", "beta_alpha", "alpha_second", "alph", "Alpha_upper", "alpha", "alpha_third", "gamma",
          "alpha_fourth", "alphabet"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("TESTS_PREFIX \"") + c.prefix + "\"");
        Outcome run = run_swarm(std::string(ROM_DIR "/") + c.rom, c.runners);
        expect_run(run, passing(c.kept), c.runners, passing_summary(c.kept.size()), 0);
    }
}

using Names = std::vector<std::string>;

// The names of the results in swarmrun's output, sorted: a test that ran twice is there twice.
Names results_of(const std::string &out)
{
    static const std::regex result("\\[[0-9]+\\] ([A-Za-z0-9_]+): .*");
    Names names;
    for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::smatch match;
        std::string line = out.substr(start, end - start);
        if (std::regex_match(line, match, result))
            names.push_back(match[1].str());
    }
    return names;
}

Names sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RunTimeSelection, TheTestsThatRunAreTheSelectionEachOnce)
{
    const std::string rom = ROM_DIR "/romtest_unfiltered.elf";
    const struct {
        const char *selection;
        Names selected;
    } cases[] = {
        {"rng_below",
         {"rng_below_maps_the_high_bits", "rng_below_covers_every_value_and_no_more",
          "rng_below_one_is_always_zero"}},
        {"fixed_mul,affinity",
         {"affinity_multipliers", "fixed_mul_multiplies_and_truncates",
          "fixed_mul_keeps_products_beyond_16_bits"}},
        {"*_roll level_for_*",
         {"damage_grows_with_the_roll", "level_for_experience_inverts_the_thresholds",
          "level_for_experience_stays_within_the_cap"}},
        {"-damage -fixed -rng",
         {"affinity_multipliers", "stat_at_level_grows_four_percent_per_level",
          "experience_for_level_by_pace", "level_for_experience_inverts_the_thresholds",
          "level_for_experience_stays_within_the_cap", "deliberate_failure_names_its_function",
          "guarding_against_a_resisted_strike_quarters_it"}},
        {"damage -*_the_* =fixed_lerp_interpolates_between_ends",
         {"damage_of_a_plain_strike", "damage_applies_each_modifier", "damage_is_at_least_one_unless_immune",
          "damage_critical_never_hits_softer", "fixed_lerp_interpolates_between_ends",
          "damage_of_status_effects"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("SWARMRUN_TESTS='") + c.selection + "'");
        const std::string selection = std::string("SWARMRUN_TESTS=") + c.selection;
        for (int runners : {1, 4}) {
            SCOPED_TRACE(std::to_string(runners) + " runners");
            ProjectRoot root;
            Outcome run = run_swarm_in(root, EXECUTOR_BIN, rom, runners, {selection});
            EXPECT_EQ(sorted(results_of(run.out)), sorted(c.selected)) << run.out;
            EXPECT_NE(run.out.find(
                          "- Tests \e[34mTOTAL\e[0m:           " + std::to_string(c.selected.size()) + "\n"),
                      std::string::npos)
                << run.out;
        }
        Names across_shards;
        for (const char *shard : {"1/3", "2/3", "3/3"}) {
            ProjectRoot root;
            Outcome run =
                run_swarm_in(root, EXECUTOR_BIN, rom, 2, {selection, std::string("SWARMRUN_SHARD=") + shard});
            Names ran = results_of(run.out);
            across_shards.insert(across_shards.end(), ran.begin(), ran.end());
        }
        EXPECT_EQ(sorted(across_shards), sorted(c.selected)) << "across three shards";
    }
}

// The documented command that runs again the tests that failed, crashed or hung in a report:
// exactly those run, and of a report without them it runs nothing.
TEST(RunTimeSelection, TheFailedTestsOfAReportRunAgainAndNoOthers)
{
    ProjectRoot root;
    const std::string rom = ROM_DIR "/misbehaving_tests.elf";
    Outcome first =
        run_swarm_in(root, EXECUTOR_BIN, rom, 2, {"ROMTEST_FRAME_LIMIT=10", "SWARMRUN_JUNIT=report.xml"});
    ASSERT_EQ(first.status, 1) << first.err;
    const Names failed = {"runs_an_undefined_instruction", "spins_in_an_empty_loop",
                          "calls_a_null_function_pointer", "calls_the_start_code_after_the_header",
                          "calls_the_rom_mirror",          "prints_results_in_a_loop",
                          "calls_the_test_runner_again",   "exits_in_the_middle"};
    const std::string command =
        "tests=$('" SOURCE_DIR
        "/tools/swarmrun/failed-tests' report.xml) && SWARMRUN_TESTS=\"$tests\" '" SWARMRUN_BIN
        "' '" EXECUTOR_BIN "' objcopy '" +
        rom + "'";
    Outcome again =
        run_program({.argv = {"/bin/sh", "-c", command},
                     .cwd = root.path,
                     .env = {"MAKEFLAGS=-j3", "ROMTEST_FRAME_LIMIT=10", asan_options_for_stdbuf()}});
    EXPECT_EQ(sorted(results_of(again.out)), sorted(failed)) << again.out << again.err;
    EXPECT_EQ(again.status, 1);

    Outcome passed =
        run_swarm_in(root, EXECUTOR_BIN, ROM_DIR "/prefix_alpha.elf", 1, {"SWARMRUN_JUNIT=passed.xml"});
    ASSERT_EQ(passed.status, 0) << passed.err;
    Outcome none =
        run_program({.argv = {"/bin/sh", "-c",
                              "tests=$('" SOURCE_DIR "/tools/swarmrun/failed-tests' passed.xml) && echo ran"},
                     .cwd = root.path});
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "failed-tests: passed.xml: no test failed, errored or hung\n");
    EXPECT_EQ(none.status, 1);
}

// What cannot be run is said before anything runs: a selection that keeps no test of the ROM,
// and a ROM whose runner is not the kit's, which the executor cannot pick tests of.
TEST(RunTimeSelection, ASelectionThatCannotRunEndsTheRunBeforeItStarts)
{
    const std::string unfiltered = ROM_DIR "/romtest_unfiltered.elf";
    const std::string own_runner = ROM_DIR "/crash_without_isolation.elf";
    const struct {
        std::string rom;
        std::string variable;
        std::string err;
    } cases[] = {
        {unfiltered, "SWARMRUN_TESTS=battle_x* -rng",
         "swarmrun: SWARMRUN_TESTS='battle_x* -rng' matches no test of " + unfiltered + "\n"},
        {own_runner, "SWARMRUN_TESTS=a_",
         "swarmrun: SWARMRUN_TESTS: " EXECUTOR_BIN ": " + own_runner +
             ": SWARMRUN_TESTS needs a ROM built on this executor's test kit (no gTestContract)\n"},
        {own_runner, "SWARMRUN_LIST=1",
         "swarmrun: SWARMRUN_LIST: " EXECUTOR_BIN ": " + own_runner +
             ": --list needs a ROM built on this executor's test kit (no gTestContract)\n"},
        {own_runner, "SWARMRUN_BUDGET=1000",
         "swarmrun: SWARMRUN_BUDGET: " EXECUTOR_BIN ": " + own_runner +
             ": SWARMRUN_BUDGET needs a ROM built on this executor's test kit (no gTestContract)\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variable);
        ProjectRoot root;
        Outcome run = run_swarm_in(root, EXECUTOR_BIN, c.rom, 2, {c.variable});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, 2);
    }
}

}  // namespace

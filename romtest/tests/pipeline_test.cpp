// The game's pipeline end to end: examples/trainers.party through the built rostergen into
// the fragment, the trainer table around it built for the ARM target with its tests, and
// swarmrun running that ROM on the real executor. A change to rostergen's output that the
// C side does not accept fails the build; one that alters the table's facts, or the
// party source's, fails here.

#include "swarm.h"
#include "tests_prefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// examples/c/trainer_table_test.c, in ROM order.
const std::vector<std::string> table_tests = {
    "party_sizes_count_the_member_blocks",         "party_pool_keeps_its_battle_size",
    "member_level_from_its_block_or_the_pragma",   "member_moves_and_held_item",
    "member_spreads_in_the_macros_order",          "double_battle_flag_set_only_where_asked",
    "form_names_become_a_species_and_a_held_item", "trainer_name_nickname_and_gender_flag",
};

class Pipeline : public testing::TestWithParam<int> {};

// The ROM keeps the tests that TESTS (TESTS_PREFIX here) named when it was built.
TEST_P(Pipeline, EveryTrainerTableTestPassesOnTheRealEmulator)
{
    std::vector<std::string> names;
    std::copy_if(table_tests.begin(), table_tests.end(), std::back_inserter(names),
                 [](const std::string &name) { return name.starts_with(TESTS_PREFIX); });
    std::vector<TestOutcome> kept = passing(names);
    int runners = GetParam();
    expect_run(run_swarm(ROM_DIR "/trainers.elf", runners), kept, runners, passing_summary(kept.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Runners, Pipeline, testing::Values(1, 3));

}  // namespace

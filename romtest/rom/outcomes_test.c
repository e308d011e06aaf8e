/* One test for each outcome the runner reports besides a pass, so that a run shows
   every part of its summary: a deliberate failure, a known failure, a known
   failure that now passes, a to-do and an assumption that does not hold. */

#include "game/damage.h"
#include "game/fixed.h"
#include "test.h"

TEST(deliberate_failure_names_its_function)
{
    struct strike strike = {
        .level = 50,
        .power = 80,
        .attack = 100,
        .defense = 100,
        .affinity = NEUTRAL,
        .roll = 100,
    };
    EXPECT_EQ(damage(&strike), 150); /* wrong on purpose: the damage is 146 */
}

TEST(fixed_div_rounds_to_nearest)
{
    KNOWN_FAILING; /* fixed_div truncates: 2 / 3 gives 170/256, not 171/256 */
    EXPECT_EQ(fixed_div(fixed_from_int(2), fixed_from_int(3)), 171);
}

TEST(guarding_against_a_resisted_strike_quarters_it)
{
    KNOWN_FAILING; /* fixed since; the mark is left to show in the summary */
    struct strike strike = {
        .level = 50,
        .power = 80,
        .attack = 100,
        .defense = 100,
        .guarding = 1,
        .affinity = RESISTED,
        .roll = 100,
    };
    EXPECT_EQ(damage(&strike), 36);
}

TEST(damage_of_status_effects)
{
    TO_DO;
}

TEST(damage_above_the_level_cap)
{
    ASSUME(MAX_LEVEL > 100);
    struct strike strike = {
        .level = MAX_LEVEL + 1,
        .power = 80,
        .attack = 100,
        .defense = 100,
        .affinity = NEUTRAL,
        .roll = 100,
    };
    EXPECT(damage(&strike) > 0);
}

/*
 * Checks damage() and affinity_multiplier() against values worked out by hand, then sweeps the
 * roll to check how results compare with each other. Most cases start from the constant `plain`
 * strike and change a local copy, so no test alters what another sees. A failed check returns from
 * its test, which leaves the remaining cases of a loop unrun.
 */
#include "damage.h"
#include "test.h"

#define LENGTH(array) ((int)(sizeof(array) / sizeof((array)[0])))

/* Level 50, power 80, attack 100 against defense 100: 80 * 100 * 58 / 3200 + 1 = 146. */
static const struct strike plain = {
    .level = 50,
    .power = 80,
    .attack = 100,
    .defense = 100,
    .affinity = NEUTRAL,
    .roll = 100,
};

/* `plain` names neither critical nor guarding, so both are zero and the base of 146 comes through
   unchanged. */
TEST(damage_of_a_plain_strike)
{
    EXPECT_EQ(damage(&plain), 146);
}

TEST(damage_applies_each_modifier)
{
    /* The combined case cancels out: 146 * 1.5 = 219, doubled to 438 by WEAK, halved to 219 by the
       guard. IMMUNE gives 0 even for a critical hit. */
    static const struct {
        int critical, guarding;
        enum affinity affinity;
        int roll, expected;
    } cases[] = {
        {0, 0, NEUTRAL, 90, 131},  /* 146 * 0.9 = 131.4 */
        {1, 0, NEUTRAL, 100, 219}, /* 146 * 1.5 */
        {0, 0, WEAK, 100, 292},    {0, 0, RESISTED, 100, 73}, {0, 1, NEUTRAL, 100, 73},
        {1, 1, WEAK, 100, 219},    {0, 0, IMMUNE, 100, 0},    {1, 0, IMMUNE, 100, 0},
    };
    for (int i = 0; i < LENGTH(cases); ++i) {
        /* A fresh copy per case keeps one case's modifiers out of the next. */
        struct strike strike = plain;
        strike.critical = cases[i].critical;
        strike.guarding = cases[i].guarding;
        strike.affinity = cases[i].affinity;
        strike.roll = cases[i].roll;
        EXPECT_EQ(damage(&strike), cases[i].expected);
    }
}

TEST(damage_floors_only_at_the_end)
{
    /* Base 34; critical 51, resisted 25.5: floored once to 25. */
    struct strike strike = {
        .level = 10,
        .power = 40,
        .attack = 30,
        .defense = 20,
        .critical = 1,
        .affinity = RESISTED,
        .roll = 100,
    };
    /* The base is 40 * 30 * 18 / 640 = 33 in whole numbers, plus 1. */
    EXPECT_EQ(damage(&strike), 25);
}

TEST(damage_is_at_least_one_unless_immune)
{
    struct strike strike = {
        .level = 1,
        .power = 10,
        .attack = 5,
        .defense = 200,
        .guarding = 1,
        .affinity = RESISTED,
        .roll = DAMAGE_ROLL_MIN,
    };
    /* The base is 0 + 1; resisted, guarded and rolled at 90 it falls to 57/256, which floors to 0
       and is raised to 1. */
    EXPECT_EQ(damage(&strike), 1);
    strike.affinity = IMMUNE;
    EXPECT_EQ(damage(&strike), 0);
}

TEST(damage_grows_with_the_roll)
{
    struct strike strike = plain;
    int previous = 0;
    for (strike.roll = DAMAGE_ROLL_MIN; strike.roll <= DAMAGE_ROLL_MAX; ++strike.roll) {
        int hit_points = damage(&strike);
        /* Equality is allowed because flooring can give neighbouring rolls the same damage. */
        EXPECT(hit_points >= previous);
        previous = hit_points;
    }
}

TEST(damage_critical_never_hits_softer)
{
    struct strike strike = plain;
    for (strike.roll = DAMAGE_ROLL_MIN; strike.roll <= DAMAGE_ROLL_MAX; ++strike.roll) {
        strike.critical = 0;
        int normal = damage(&strike);
        strike.critical = 1;
        EXPECT(damage(&strike) > normal);
    }
}

TEST(damage_at_the_stat_limits_does_not_overflow)
{
    /* 250 * 999 * 108 = 26973000 before the division by 32. */
    struct strike strike = {
        .level = MAX_LEVEL,
        .power = 250,
        .attack = 999,
        .defense = 1,
        .critical = 1,
        .affinity = WEAK,
        .roll = 100,
    };
    /* 26973000 / 32 + 1 = 842907, times 3 for critical and WEAK. In 256ths the largest running
       value is 647352576, which still fits 32 bits. */
    EXPECT_EQ(damage(&strike), 2528721);
}

TEST(affinity_multipliers)
{
    EXPECT_EQ(affinity_multiplier(IMMUNE), 0);
    EXPECT_EQ(affinity_multiplier(RESISTED), 128);
    EXPECT_EQ(affinity_multiplier(NEUTRAL), 256);
    EXPECT_EQ(affinity_multiplier(WEAK), 512);
}

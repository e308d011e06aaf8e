/*
 * Checks the growth formulas at chosen levels, then checks the level search against the thresholds
 * that experience_for_level() itself gives.
 */
#include "damage.h"
#include "growth.h"
#include "test.h"

#define LENGTH(array) ((int)(sizeof(array) / sizeof((array)[0])))

TEST(stat_at_level_grows_four_percent_per_level)
{
    /* Base 7 shows the truncation: 7 * 3 / 25 adds 0 at level 4, and 7 * 4 / 25 adds 1 at level 5. */
    static const struct {
        int base, level, expected;
    } cases[] = {
        {50, 1, 50}, {50, 2, 52}, {50, 26, 100}, {50, 100, 248}, {7, 4, 7}, {7, 5, 8},
    };
    for (int i = 0; i < LENGTH(cases); ++i)
        EXPECT_EQ(stat_at_level(cases[i].base, cases[i].level), cases[i].expected);
}

TEST(experience_for_level_by_pace)
{
    /* SLUGGISH at level 2 is 50 * 5 / 4 = 62.5, cut to 62. */
    static const struct {
        enum pace pace;
        int level, expected;
    } cases[] = {
        {STEADY, 1, 0}, {STEADY, 2, 50},      {STEADY, 10, 2250}, {STEADY, 100, 247500},
        {SWIFT, 2, 40}, {SWIFT, 100, 198000}, {SLUGGISH, 2, 62},  {SLUGGISH, 100, 309375},
    };
    for (int i = 0; i < LENGTH(cases); ++i)
        EXPECT_EQ(experience_for_level(cases[i].pace, cases[i].level), cases[i].expected);
}

TEST(level_for_experience_inverts_the_thresholds)
{
    static const enum pace paces[] = {SWIFT, STEADY, SLUGGISH};
    for (int p = 0; p < LENGTH(paces); ++p) {
        /* Starts at 2 because one point less than a threshold must give the level below, and level
           1 has none. */
        for (int level = 2; level <= MAX_LEVEL; ++level) {
            int threshold = experience_for_level(paces[p], level);
            EXPECT_EQ(level_for_experience(paces[p], threshold), level);
            EXPECT_EQ(level_for_experience(paces[p], threshold - 1), level - 1);
        }
    }
}

TEST(level_for_experience_stays_within_the_cap)
{
    EXPECT_EQ(level_for_experience(STEADY, 0), 1);
    /* No threshold is within reach of -5, so the search closes in on its lower bound. */
    EXPECT_EQ(level_for_experience(STEADY, -5), 1);
    EXPECT_EQ(level_for_experience(STEADY, 10000000), MAX_LEVEL);
}

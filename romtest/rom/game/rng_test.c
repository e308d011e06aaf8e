/*
 * Checks the generator's exact sequence from fixed seeds, then the ranges that its helpers derive
 * from it. Fixed seeds make the repeated draws the same on every run, so the coverage checks
 * cannot fail by chance.
 */
#include "rng.h"
#include "test.h"

#define DRAWS 1000

TEST(rng_follows_the_xorshift32_sequence)
{
    struct rng rng;
    rng_seed(&rng, 1);
    /* From state 1 the shifts give 8193, 8193 again, then 8193 ^ 262176 = 270369. */
    EXPECT_EQ((int)rng_next(&rng), 270369);
    EXPECT_EQ((int)rng_next(&rng), 67634689);
    /* Compared unsigned through EXPECT, as the value exceeds what EXPECT_EQ's int can hold. */
    EXPECT(rng_next(&rng) == 2647435461u);
}

TEST(rng_zero_seed_does_not_stick_at_zero)
{
    struct rng rng;
    rng_seed(&rng, 0);
    EXPECT(rng.state == RNG_ZERO_SEED_STATE);
    EXPECT(rng_next(&rng) == 1085196063u);
}

TEST(rng_same_seed_replays_the_same_draws)
{
    struct rng first;
    struct rng second;
    rng_seed(&first, 0xbeef);
    rng_seed(&second, 0xbeef);
    for (int i = 0; i < DRAWS; ++i)
        EXPECT(rng_next(&first) == rng_next(&second));
}

TEST(rng_below_maps_the_high_bits)
{
    struct rng rng;
    rng_seed(&rng, 12345);
    static const int expected[] = {77, 39, 65, 45, 16};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((int)rng_below(&rng, 100), expected[i]);
    debug_log("rng_below(100) from seed 12345: %d %d %d %d %d", expected[0], expected[1], expected[2],
              expected[3], expected[4]);
}

TEST(rng_below_covers_every_value_and_no_more)
{
    struct rng rng;
    rng_seed(&rng, 7);
    int seen[10] = {0};
    for (int i = 0; i < DRAWS; ++i) {
        uint32_t value = rng_below(&rng, 10);
        /* Must come before the count: a failure returns here and so keeps `seen` from being
           indexed out of bounds. */
        EXPECT(value < 10);
        ++seen[value];
    }
    for (int value = 0; value < 10; ++value)
        EXPECT(seen[value] > 50); /* about 100 each */
}

TEST(rng_below_one_is_always_zero)
{
    struct rng rng;
    rng_seed(&rng, 99);
    /* The high word of a 32-bit value times 1 is 0. */
    for (int i = 0; i < DRAWS; ++i)
        EXPECT_EQ((int)rng_below(&rng, 1), 0);
}

TEST(rng_range_includes_both_ends)
{
    struct rng rng;
    rng_seed(&rng, 3);
    int low_seen = 0;
    int high_seen = 0;
    for (int i = 0; i < DRAWS; ++i) {
        int value = rng_range(&rng, -3, 3);
        EXPECT(value >= -3 && value <= 3);
        /* Once set, each flag stays set for the rest of the draws. */
        low_seen |= value == -3;
        high_seen |= value == 3;
    }
    EXPECT(low_seen && high_seen);
}

TEST(rng_chance_of_0_and_100_percent_is_certain)
{
    struct rng rng;
    rng_seed(&rng, 5);
    for (int i = 0; i < DRAWS; ++i) {
        /* The draw lies in 0 to 99, so it is never below 0 and always below 100. */
        EXPECT(!rng_chance(&rng, 0));
        EXPECT(rng_chance(&rng, 100));
    }
}

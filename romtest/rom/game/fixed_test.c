/*
 * Pins down the rounding of each fixed-point operation with exact raw values, including negative
 * ones, where flooring and truncation part ways. The table-driven tests stop at their first wrong
 * case, since a failed check returns from the test.
 */
#include "fixed.h"
#include "test.h"

#define LENGTH(array) ((int)(sizeof(array) / sizeof((array)[0])))

/* Fixed-point values are written in 256ths: 384 is 1.5, 128 is 0.5. */

TEST(fixed_from_int_scales_by_256)
{
    EXPECT_EQ(fixed_from_int(3), 768);
    EXPECT_EQ(fixed_from_int(0), 0);
    EXPECT_EQ(fixed_from_int(-2), -512);
}

TEST(fixed_floor_rounds_towards_minus_infinity)
{
    /* Negative fractions go down: -1, just below zero, becomes -1, and -384 (-1.5) becomes -2. */
    static const struct {
        fixed value;
        int expected;
    } cases[] = {
        {384, 1}, {255, 0}, {256, 1}, {-1, -1}, {-384, -2}, {-256, -1},
    };
    for (int i = 0; i < LENGTH(cases); ++i)
        EXPECT_EQ(fixed_floor(cases[i].value), cases[i].expected);
}

TEST(fixed_round_takes_halves_away_from_zero)
{
    /* Pairs on either side of a half: 384 + 128 = 512 shifts to 2, while 383 + 128 = 511 shifts to
       1. */
    static const struct {
        fixed value;
        int expected;
    } cases[] = {
        {384, 2}, {383, 1}, {128, 1}, {127, 0}, {-128, -1}, {-127, 0}, {-384, -2}, {-383, -1},
    };
    for (int i = 0; i < LENGTH(cases); ++i)
        EXPECT_EQ(fixed_round(cases[i].value), cases[i].expected);
}

TEST(fixed_mul_multiplies_and_truncates)
{
    /* The last two cases tell division from a shift: -128 / 256 is 0, but -128 >> 8 would be -1. */
    static const struct {
        fixed a, b, expected;
    } cases[] = {
        {384, 384, 576},   /* 1.5 * 1.5 = 2.25 */
        {-384, 512, -768}, /* -1.5 * 2 = -3 */
        {1000, 256, 1000}, /* x * 1 = x */
        {1, 128, 0},       /* 1/512 truncates to 0 */
        {-1, 128, 0},      /* towards zero, not down */
    };
    for (int i = 0; i < LENGTH(cases); ++i)
        EXPECT_EQ(fixed_mul(cases[i].a, cases[i].b), cases[i].expected);
}

/* The raw factors are 51200 and 76800, whose product of 3932160000 is beyond a signed 32-bit
   integer. */
TEST(fixed_mul_keeps_products_beyond_16_bits)
{
    /* 200 * 300 = 60000: the 40-bit intermediate must not overflow. */
    EXPECT_EQ(fixed_mul(fixed_from_int(200), fixed_from_int(300)), fixed_from_int(60000));
}

TEST(fixed_div_divides_and_truncates)
{
    static const struct {
        fixed a, b, expected;
    } cases[] = {
        {768, 512, 384},  /* 3 / 2 = 1.5 */
        {256, 768, 85},   /* 1 / 3 = 0.332 */
        {-256, 768, -85}, /* towards zero */
        {512, -256, -512},
    };
    for (int i = 0; i < LENGTH(cases); ++i)
        EXPECT_EQ(fixed_div(cases[i].a, cases[i].b), cases[i].expected);
}

TEST(fixed_percent_scales_by_a_fraction)
{
    EXPECT_EQ(fixed_percent(fixed_from_int(100), 90), fixed_from_int(90));
    EXPECT_EQ(fixed_percent(fixed_from_int(100), 100), fixed_from_int(100));
    /* 3 * 50 / 100 = 1.5 raw units, truncated to 1. */
    EXPECT_EQ(fixed_percent(3, 50), 1);
}

TEST(fixed_lerp_interpolates_between_ends)
{
    /* Going from 10 down to 0 makes the difference negative, so the midpoint is 2560 - 1280 =
       1280, which is 5. */
    fixed from = fixed_from_int(10);
    fixed to = 0;
    EXPECT_EQ(fixed_lerp(from, to, 0), from);
    EXPECT_EQ(fixed_lerp(from, to, FIXED_ONE), to);
    EXPECT_EQ(fixed_lerp(from, to, FIXED_HALF), fixed_from_int(5));
    /* 64 is a quarter in 256ths, and a quarter of 8 is 2. */
    EXPECT_EQ(fixed_lerp(0, fixed_from_int(8), 64), fixed_from_int(2));
}

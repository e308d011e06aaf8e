#ifndef FIXED_H
#define FIXED_H

#include <stdint.h>

/* Signed fixed-point numbers with 8 fraction bits, the game's unit for rates and
   multipliers (1.5 is 384). */
typedef int32_t fixed;

#define FIXED_SHIFT 8
#define FIXED_ONE (1 << FIXED_SHIFT)
#define FIXED_HALF (FIXED_ONE / 2)

fixed fixed_from_int(int value);
/* Whole part, rounded towards minus infinity. */
int fixed_floor(fixed value);
/* Nearest whole number, halves away from zero. */
int fixed_round(fixed value);
/* Products and quotients are truncated towards zero in the last fraction bit. */
fixed fixed_mul(fixed a, fixed b);
fixed fixed_div(fixed a, fixed b);
/* `value` scaled by the fraction `percent` / 100, truncated. */
fixed fixed_percent(fixed value, int percent);
/* The point `t` of the way from `a` to `b` (t in [0, 1]). */
fixed fixed_lerp(fixed a, fixed b, fixed t);

#endif

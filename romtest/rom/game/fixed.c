/*
 * Converts between whole numbers and 256ths and calculates in them, widening products to 64 bits
 * before scaling back.
 */
#include "fixed.h"

fixed fixed_from_int(int value)
{
    return value * FIXED_ONE;
}

int fixed_floor(fixed value)
{
    /* An arithmetic shift floors; gcc shifts signed values arithmetically. */
    return value >> FIXED_SHIFT;
}

int fixed_round(fixed value)
{
    /* Negatives are rounded as their magnitude: adding a half and shifting would take -128 (-0.5)
       to 0, not -1. */
    if (value < 0)
        return -((-value + FIXED_HALF) >> FIXED_SHIFT);
    return (value + FIXED_HALF) >> FIXED_SHIFT;
}

fixed fixed_mul(fixed a, fixed b)
{
    return (fixed)(((int64_t)a * b) / FIXED_ONE);
}

fixed fixed_div(fixed a, fixed b)
{
    return (fixed)(((int64_t)a * FIXED_ONE) / b);
}

fixed fixed_percent(fixed value, int percent)
{
    return (fixed)(((int64_t)value * percent) / 100);
}

fixed fixed_lerp(fixed a, fixed b, fixed t)
{
    return a + fixed_mul(b - a, t);
}

#include "rng.h"

void rng_seed(struct rng *rng, uint32_t seed)
{
    rng->state = seed != 0 ? seed : RNG_ZERO_SEED_STATE;
}

uint32_t rng_next(struct rng *rng)
{
    uint32_t x = rng->state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng->state = x;
    return x;
}

uint32_t rng_below(struct rng *rng, uint32_t bound)
{
    /* The high word of a 32x32 product maps the full range onto [0, bound). */
    return (uint32_t)(((uint64_t)rng_next(rng) * bound) >> 32);
}

int rng_range(struct rng *rng, int low, int high)
{
    return low + (int)rng_below(rng, (uint32_t)(high - low) + 1);
}

int rng_chance(struct rng *rng, int percent)
{
    return (int)rng_below(rng, 100) < percent;
}

#ifndef RNG_H
#define RNG_H

#include <stdint.h>

/* The game's random number generator: xorshift32, reproducible from its seed so
   that a battle can be replayed. */
struct rng {
    uint32_t state;
};

#define RNG_ZERO_SEED_STATE 0x6d2b79f5u

/* A zero seed would stay zero forever; it is replaced by RNG_ZERO_SEED_STATE. */
void rng_seed(struct rng *rng, uint32_t seed);
uint32_t rng_next(struct rng *rng);
/* A value in [0, bound), bound above 0, without the bias of a plain modulo. */
uint32_t rng_below(struct rng *rng, uint32_t bound);
/* A value in [low, high]. */
int rng_range(struct rng *rng, int low, int high);
/* True with a chance of `percent` in 100. */
int rng_chance(struct rng *rng, int percent);

#endif

#include "damage.h"

fixed affinity_multiplier(enum affinity affinity)
{
    switch (affinity) {
    case IMMUNE:
        return 0;
    case RESISTED:
        return FIXED_HALF;
    case NEUTRAL:
        break;
    case WEAK:
        return 2 * FIXED_ONE;
    }
    return FIXED_ONE;
}

int damage(const struct strike *s)
{
    if (s->affinity == IMMUNE)
        return 0;
    /* Each modifier is applied in turn on the running value, in fixed point, and
       the result floored once at the end. */
    fixed value = fixed_from_int(s->power * s->attack * (s->level + 8) / (s->defense * 32) + 1);
    if (s->critical)
        value = fixed_mul(value, FIXED_ONE + FIXED_HALF);
    value = fixed_mul(value, affinity_multiplier(s->affinity));
    if (s->guarding)
        value /= 2;
    value = fixed_percent(value, s->roll);
    int hit_points = fixed_floor(value);
    return hit_points < 1 ? 1 : hit_points;
}

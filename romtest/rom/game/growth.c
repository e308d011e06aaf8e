/*
 * Computes stats and experience thresholds from a level in integers, and finds a level by
 * searching those thresholds, which must rise with the level.
 */
#include "growth.h"

#include "damage.h"

int stat_at_level(int base, int level)
{
    return base + base * (level - 1) / 25;
}

int experience_for_level(enum pace pace, int level)
{
    int steady = 25 * level * (level - 1);
    switch (pace) {
    case SWIFT:
        return steady * 4 / 5;
    case STEADY:
        break;
    case SLUGGISH:
        return steady * 5 / 4;
    }
    return steady;
}

int level_for_experience(enum pace pace, int experience)
{
    /* Binary search for the last level whose threshold is within reach. */
    int low = 1;
    int high = MAX_LEVEL;
    while (low < high) {
        /* Rounds up so that `low = middle` makes progress: with 1 and 2 left, rounding down would
           repeat 1 forever. */
        int middle = low + (high - low + 1) / 2;
        if (experience_for_level(pace, middle) <= experience)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

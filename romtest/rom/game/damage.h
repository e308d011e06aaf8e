#ifndef DAMAGE_H
#define DAMAGE_H

#include "fixed.h"

/* How a move's element fares against the target's. */
enum affinity { IMMUNE, RESISTED, NEUTRAL, WEAK };

struct strike {
    int level;    /* attacker's level, 1 to 100 */
    int power;    /* the move's power */
    int attack;   /* attacker's attack stat */
    int defense;  /* target's defense stat, above 0 */
    int critical; /* a critical hit: x1.5 */
    int guarding; /* the target guards: halved */
    enum affinity affinity;
    int roll; /* the random spread, 90 to 100 percent */
};

#define DAMAGE_ROLL_MIN 90
#define DAMAGE_ROLL_MAX 100
#define MAX_LEVEL 100

fixed affinity_multiplier(enum affinity affinity);
/* Hit points taken by one strike: at least 1, unless the target is immune. */
int damage(const struct strike *strike);

#endif

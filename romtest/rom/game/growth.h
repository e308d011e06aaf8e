#ifndef GROWTH_H
#define GROWTH_H

/* How a creature grows with its level: stats and the experience each level needs. */

enum pace { SWIFT, STEADY, SLUGGISH };

/* A stat at `level` (1 to MAX_LEVEL) from its value at level 1: 4% more per level,
   truncated. */
int stat_at_level(int base, int level);
/* Experience needed to reach `level`: 25 * level * (level - 1) at the steady pace,
   4/5 of it at the swift pace, 5/4 at the sluggish one (truncated). */
int experience_for_level(enum pace pace, int level);
/* The highest level that `experience` reaches, at most MAX_LEVEL. */
int level_for_experience(enum pace pace, int experience);

#endif

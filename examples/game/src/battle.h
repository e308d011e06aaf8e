// How hard a move hits: type effectiveness and damage.
#ifndef BATTLE_H
#define BATTLE_H

#include "creatures.h"

// The multiplier of a move of type `attack` on a species of type `defend`, in percent: 200
// super effective, 100 neutral, 50 resisted.
int type_effectiveness(int attack, int defend);

// The damage a member of `level` and `attacker` species deals with `move` to `defender`: at
// least 1 for any move with power, 0 for none.
int move_damage(int level, int attacker, int move, int defender);

#endif

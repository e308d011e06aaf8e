// What a trainer's party brings to a battle.
#ifndef PARTY_H
#define PARTY_H

#include "trainer_table.h"

// The highest level in the trainer's party, 0 for an empty one.
int party_highest_level(const struct Trainer *trainer);

// The move of the member that deals `defender` the most damage, MOVE_NONE when it has none.
int party_best_move(const struct TrainerBeast *member, int defender);

#endif

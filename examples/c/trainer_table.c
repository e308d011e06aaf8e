// The game's trainer table, indexed by difficulty and trainer, with rostergen's fragment as
// its initializer. The build puts the fragment on the include path as trainers.h;
// TRAINER_FRAGMENT names another file, as the tests of other party sources do.
#include "trainer_table.h"

#ifndef TRAINER_FRAGMENT
#define TRAINER_FRAGMENT "trainers.h"
#endif

const struct Trainer gTrainers[DIFFICULTY_COUNT][TRAINERS_COUNT] = {
#include TRAINER_FRAGMENT
};

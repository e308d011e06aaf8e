// Compiles a generated trainer fragment the way the game does: inside the initializer of
// the table indexed by difficulty and trainer. TRAINER_FRAGMENT names the fragment file.
#include "trainer_table.h"

const struct Trainer gTrainers[DIFFICULTY_COUNT][TRAINERS_COUNT] = {
#include TRAINER_FRAGMENT
};

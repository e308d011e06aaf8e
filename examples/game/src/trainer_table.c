// The trainer table, indexed by difficulty and trainer, with rostergen's fragment of
// src/data/trainers.party as its initializer.
#include "trainer_table.h"

const struct Trainer gTrainers[DIFFICULTY_COUNT][TRAINERS_COUNT] = {
#include "data/trainers.h"
};

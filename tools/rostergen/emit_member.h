// One party member's designated initializer inside a trainer's party block.
#pragma once

#include <cstdio>

#include "records.h"

void fprint_critter(FILE *f, const Critter *critter);

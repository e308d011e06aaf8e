// One party member's designated initializer inside a trainer's party block.
#pragma once

#include "records.h"
#include "writer.h"

void fprint_critter(Writer *w, const Critter *critter);

// A trainer's attribute lines, the mandatory keys, and the empty line before the party.
#pragma once

#include "records.h"

// Reads the attribute block of trainer, with the parser on the line after its section
// header. Returns true with the parser at the party's first line, or false when no party
// follows and the caller must recover. Errors that drop the trainer set *marked.
bool parse_trainer_block(Parser *p, Trainer *trainer, bool *marked);

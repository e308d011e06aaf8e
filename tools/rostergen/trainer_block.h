// A trainer's attribute lines, the mandatory keys, and the empty line before the party.
#pragma once

#include "records.h"

// Reads the attribute block of trainer, the last trainer begun in parsed, with the parser
// on the line after its section header. Returns true with the parser at the party's first
// line; false when no party follows and the caller must recover, or when a name block
// could not be allocated (parsed->unallocated is set and the parse ends). Errors that
// drop the trainer set *marked.
bool parse_trainer_block(Parser *p, Parsed *parsed, Trainer *trainer, bool *marked);

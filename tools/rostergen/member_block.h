// A trainer's party: member headers, member attribute lines, defaults, move lines.
#pragma once

#include "records.h"

// Reads the party of trainer, the last trainer begun in parsed, appending its members to
// parsed->critters (whose allocated slots *critter_slots counts). Returns true when the
// party ended normally, with the parser on the first line after it; false when the caller
// must recover, or when a pool could not grow (parsed->unallocated is set and the parse
// ends). Errors that drop the trainer set *marked.
bool parse_party(Parser *p, Parsed *parsed, int32_t *critter_slots, Trainer *trainer, bool *marked);

// Reports a pool smaller than the trainer's "Party Size"; this does not drop the trainer.
void check_party_size(Parser *p, const Trainer *trainer);

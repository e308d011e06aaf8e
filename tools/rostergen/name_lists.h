// The long name lists of the records (a trainer's AI flags, a member's tags), kept in the
// parse's name blocks rather than inline in every record.
#pragma once

#include "records.h"

// Reads the value's names as token_human_identifiers does, at most max, and moves them to
// slots carved from parsed's name blocks only when the whole line is good; a repeated
// key takes new slots, so the later line wins. On a bad line records the error in p; when
// there is no memory for a block, records the failure in parsed. Either returns false.
bool token_name_list(Parser *p, Token value, int32_t max, Parsed *parsed, String **names, int32_t *names_n);

// Frees every name block of parsed.
void release_name_blocks(Parsed *parsed);

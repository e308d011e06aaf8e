// Turning a human-written value ("Team Leader") into the game's C constant name
// ("TRAINER_CLASS_TEAM_LEADER"). Both rules write straight to the stream.
#pragma once

#include "cursor.h"
#include "writer.h"

// The general rule: prefix and "_" unless the value already starts with them, then one
// output byte per value byte (letters upper-cased, digits kept, everything else "_").
// An empty value is the prefix and "_NONE".
void fprint_constant(Writer *w, const char *prefix, String value);

// The species rule: like the general rule with the prefix "SPECIES", but runs of
// separators fold into one "_", trailing ones vanish, apostrophes and "%" are dropped,
// and a few UTF-8 characters (gender signs, e with acute) have their own spelling.
void fprint_species(Writer *w, String value);

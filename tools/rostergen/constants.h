// Turning a human-written value ("Team Leader") into the game's C constant name
// ("TRAINER_CLASS_TEAM_LEADER"). Both rules write straight to the stream.
#pragma once

#include <cstring>

#include "cursor.h"
#include "writer.h"

// One output byte per value byte: letters upper-cased, digits kept, everything else "_".
void fprint_constant_bytes(Writer *w, String value);

// A value that already reads "<prefix>_..." is written without a second prefix.
inline bool has_prefix(String value, String prefix)
{
    return value.length > prefix.length && value.data[prefix.length] == '_' &&
           memcmp(value.data, prefix.data, size_t(prefix.length)) == 0;
}

// The general rule: prefix and "_" unless the value already starts with them, then the
// value's bytes as fprint_constant_bytes writes them. An empty value is the prefix and
// "_NONE". Inline, so that a prefix written as a literal (see literal) is compared and
// copied as the fixed number of bytes it is.
inline void fprint_constant(Writer *w, String prefix, String value)
{
    if (value.length == 0) {
        fprint_string(w, prefix);
        fprint_text(w, "_NONE");
        return;
    }
    if (!has_prefix(value, prefix)) {
        fprint_string(w, prefix);
        fprint_char(w, '_');
    }
    fprint_constant_bytes(w, value);
}

// The species rule: like the general rule with the prefix "SPECIES", but runs of
// separators fold into one "_", trailing ones vanish, apostrophes and "%" are dropped,
// and a few UTF-8 characters (gender signs, e with acute) have their own spelling.
void fprint_species(Writer *w, String value);

// Writing the parse result as a C fragment of designated initializers.
#pragma once

#include <cstdio>

#include "records.h"

// Writes the whole fragment in one pass. output_name is what the banner calls the
// output ("<stdout>" for standard output). Neither flushes nor closes f; the caller
// checks the stream for write errors.
void fprint_trainers(FILE *f, const char *output_name, const Parsed *parsed);

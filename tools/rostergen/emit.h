// Writing the parse result as a C fragment of designated initializers.
#pragma once

#include <cstdio>

#include "records.h"

void fprint_trainers(FILE *f, const Parsed *parsed);

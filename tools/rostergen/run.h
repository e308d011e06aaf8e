// The driver's second half: parse the loaded source and write the fragment only when
// no error was shown. Returns the process exit status.
#pragma once

#include "cursor.h"

int run(const Source *source, const char *output_path);

// Files that readers see whole or not at all: written to a temporary file beside them, which
// is then renamed over them.
#pragma once

#include <cstddef>

// Writes data to path. A path that names something other than a regular file (a terminal, a
// pipe, /dev/null) is written in place, since renaming over it would replace it. On failure,
// prints "swarmrun: cannot write 'PATH': <reason>", leaves no temporary file and returns false.
bool write_whole_file(const char *path, const char *data, size_t size);

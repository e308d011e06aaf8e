// The report's file: replaced whole or not at all (written to a temporary file beside it, which is
// then renamed over it), unless renaming over it would cost the user what is there.
#pragma once

#include <cstddef>

#include "buffers.h"
#include "signals.h"

// Writes the pieces, one after the other, to path. What path names decides how:
// - anything but a regular file or a folder (a terminal, a pipe, a FIFO, a device), or the very
//   file that is swarmrun's standard output or error (by device and inode: /dev/stdout too) is
//   written into, never replaced: a file is appended to, a FIFO is waited on until it has a
//   reader;
// - else a temporary file ".swarmrun-XXXXXX" in the folder of the file is renamed over it; a
//   symbolic link stays a link, and the file it leads to is replaced, or created when it is not
//   there yet.
// Waits let the ending signals of signals through (see waiting_io.h). On failure, prints
// "swarmrun: cannot write 'PATH': <reason>", leaves no temporary file and returns false.
bool write_whole_file(const char *path, const Slice *pieces, size_t count, const Signals &signals);

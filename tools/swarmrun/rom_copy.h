// A runner's private copy of the ROM, at a path made from the process id of the runner's
// child: the child creates it, the parent knows its path from fork without being told.
#pragma once

#include <sys/types.h>

#include "process.h"
#include "rom.h"

// "/tmp/swarmrun-%05d" with the runner's process id.
void format_rom_path(char (&path)[rom_path_capacity], pid_t pid);

// In the runner's child: creates the copy exclusively, with mode 0600, and writes the ROM image
// into it. A regular file of this user already at the path was left by an earlier run whose
// runner had the same process id: it is replaced. Anything else there (a symlink, never
// followed; a directory; another user's file) is not this run's to replace, and fails the
// copy. A failure ends the child.
void write_rom_copy(const char *path, const RomImage &rom_image);

// Whether path names a regular file of the effective user, looked at with lstat: a symlink is
// never followed. Only such a file is ever removed from a runner's path.
bool is_own_regular_file(const char *path);

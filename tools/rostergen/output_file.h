// Where the fragment goes. An output file is replaced whole or not at all: the fragment is
// written to a temporary file in the output's folder, which is renamed over the output
// once everything was written. Until then the previous fragment stays as it was, through
// a failed write and through an interrupt, and no temporary file is left behind.
#pragma once

#include <cstdio>
#include <string>

struct OutputFile {
    const char *path;       // as given; "-" is standard output
    FILE *file;             // where the fragment is written
    std::string target;     // the file replaced: path, or the file its symbolic links lead to
    std::string temporary;  // the file written in its place; empty when written in place
};

// Opens the output. A symbolic link stays a link: the file it leads to is replaced. The
// new file has the permission bits of the one it replaces (a new output: 0666 less the
// umask, as a file created by open). Standard output, anything that is not a regular file
// (a device, a pipe) and an output in a folder where no file can be created are written
// in place, as is an output whose links go round in a loop. Returns false, with errno
// set, when the output cannot be opened, an existing output that cannot be written
// included.
bool open_output(const char *path, OutputFile *out);

// Closes the output after the fragment was written, with errno as the writes left it:
// checks that every write, the flush and the close succeeded, then puts the new file in
// place. Returns 0, or the errno of what failed; the temporary file is then removed, and
// so is a regular file that was partly written in place. Special files are never removed.
int close_output(OutputFile *out);

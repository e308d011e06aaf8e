// A runner's standard error in terminal mode. There it comes through a pipe of its own, so that
// its lines are written above the live status lines as the output is; a line written straight to
// the terminal would stand where the next drawing erases it. In plain mode the runners write to
// swarmrun's standard error themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

#include "events.h"

// What has come of one runner's standard error and not been reported: an incomplete line.
struct StderrLines {
    uint32_t runner;  // the index every event carries
    bool no_color;    // every line loses its SGR sequences, as plain output does (NO_COLOR)
    char *input;      // null until the first read
    size_t size;
    size_t capacity;
};

// Reads once from fd into the lines' input and reports the complete lines as error_output.
// Returns the count read, 0 at the end of the pipe or when it holds nothing now; a failed read or allocation
// is fatal.
ssize_t read_stderr_lines(StderrLines &lines, int fd, RunListener &listener);

// The pipe has ended: an incomplete last line is reported with the line feed it lacked.
void end_stderr_lines(StderrLines &lines, RunListener &listener);

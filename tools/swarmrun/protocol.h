// The test ROM's line protocol on a runner's pipe.
#pragma once

#include "runner.h"

// Parses the complete lines in runner.input_buffer, each without its SGR sequences when
// no_color is set: plain lines go to standard output at once,
// emulator log lines are held back until the next result, result lines are printed, tallied
// and listed. Leaves the incomplete last line at the start of input_buffer, with room for at
// least one more byte; a last line that never gets its line feed is the final phase's to show. Too long a
// test name or position, or a failed allocation, exits with 2.
void handle_read(int index, Runner &runner);

#pragma once

// Runs a ROM without the kit's runner from its start to its exit: its lines go out as they
// come, its own result lines included. What would be a test's failure under the kit's runner
// (a crash, a restart, a hang between two results) stops it, with one line on standard error.

#include "machine.h"
#include "options.h"

// The exit status: the result register's value (0 without one), capped at 255; 2 when the ROM
// was stopped.
int run_plain_rom(Machine &machine, const Options &options, const char *program);

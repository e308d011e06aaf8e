#pragma once

// The emulated machine as the executor drives it: the core with its ROM loaded, the watch on
// its CPU, the library's log, which the run of the ROM handles, and where lines are printed.

#include "cpu_watch.h"
#include "library_log.h"
#include "log_lines.h"
#include "stop.h"

#include <mgba/flags.h>
#include <mgba/core/core.h>

#include <cstdint>
#include <string>

struct Machine {
    mCore *core;
    CpuWatch &watch;
    LibraryLog &log;
    LinePrinter &printer;
    uint32_t frame_limit;  // frames without a result before a test counts as hung
};

// What the CPU did when `stop` took it out of the ROM: where, and with what instruction.
StopDetails stop_details(const Machine &machine, Stop stop);

// The CPU's return address, as " (lr <0x...>)" for swarmrun to name: the caller of the
// function that went wrong. The program counter says little while the CPU branches.
std::string return_address(const Machine &machine);

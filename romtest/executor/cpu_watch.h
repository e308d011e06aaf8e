#pragma once

// Stops a test ROM the moment it restarts or runs into an undefined instruction,
// instead of letting it rerun its tests or spin in the BIOS until the frame limit,
// and takes the CPU out of the ROM at once when the executor asks.
// A restart is a branch back to the ROM's entry point after start: a jump through
// a null pointer lands on the BIOS reset code, which starts the ROM again.

#include "stop.h"

#include <mgba/flags.h>
#include <mgba/core/core.h>
#include <mgba/internal/arm/arm.h>

#include <cstdint>

struct CpuWatch {
    bool halted = false;     // the CPU runs no further instruction until the next reset
    Stop stop = Stop::none;  // what the CPU did that halted it
    uint32_t entry = 0;      // the first address outside the BIOS the CPU branched to; 0 before start
    uint32_t address = 0;    // of the undefined instruction
    uint32_t opcode = 0;
    bool thumb = false;  // the instruction set it was read in
    ARMCore *cpu = nullptr;
    void (*library_set_active_region)(ARMCore *, uint32_t) = nullptr;
};

// Hooks the GBA core's CPU; call it before the core's reset, which branches to the
// start-up code. The watch must outlive the core.
void start_cpu_watch(mCore *core, CpuWatch &watch);

// Ends the CPU's run loop after the instruction that is executing.
void halt_watched_cpu(CpuWatch &watch);

// Watches anew from the core's next reset: no stop, no entry point yet.
void rewatch_after_reset(CpuWatch &watch);

// The cycles the emulated CPU has run: the console's own clock, the same on every machine.
uint64_t machine_cycles(mCore *core);

// Runs the core to the end of its current frame, or only until the watch stops it.
void run_watched_frame(mCore *core, const CpuWatch &watch);

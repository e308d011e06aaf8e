#pragma once

// Where the CPU is. A test ROM ends with an exit call that sends the exit marker
// (runner_contract.h) and then parks the CPU in a branch-to-self loop.

#include <mgba/flags.h>
#include <mgba/core/core.h>

#include <cstdint>

struct Executing {
    uint32_t address;  // of the instruction executing
    bool thumb;
};

// False when the core cannot tell.
bool read_executing(mCore *core, Executing &executing);

// True when the CPU is executing a branch to its own address (ARM or Thumb).
bool at_halt_loop(mCore *core);

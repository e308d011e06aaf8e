// The settings of a run, decided once at start-up and then only read: every stage is handed
// what it uses of them. The ROM they name is loaded beside them (rom.h).
#pragma once

#include <cstdint>

#include "shard.h"

// Past this many the ROM's test distribution gains nothing and the terminal overflows.
constexpr uint32_t max_runners = 32;

struct Settings {
    uint32_t nrunners;          // 0 to max_runners
    int32_t runners_digits;     // minimum digits of a runner index in printed lines
    Shard shard = whole_suite;  // which runners of the whole run these are
    bool terminal_mode;         // live status lines on standard output
    bool no_color;              // NO_COLOR: nothing written carries SGR sequences
    const char *executor;       // swarmrun's first argument: the emulator's test executor
    const char *rom;            // swarmrun's ROM argument, as given: the report's suite name
    const char *junit_path;     // SWARMRUN_JUNIT: null or empty when no report is wanted
};

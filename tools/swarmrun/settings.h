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
    const char *selection;      // SWARMRUN_TESTS: null when it names no test
    bool list;                  // SWARMRUN_LIST: list the selected tests and run none
    uint32_t slowest;           // SWARMRUN_SLOWEST: the costliest tests listed after the summary
    const char *budget;         // SWARMRUN_BUDGET, checked: null for none; the executors read it
    bool wants_costs;           // the executors tell each test's cost and each share's size
};

// Whether the run asks what only the executor's schedule can do: pick, list or measure tests.
// The run then lists the ROM's tests first, through the executor, and that list refuses a ROM
// that cannot take part.
bool asks_the_schedule(const Settings &settings);

// The variable behind asks_the_schedule, for the line that says so.
const char *schedule_variable(const Settings &settings);

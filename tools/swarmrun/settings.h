// The settings of a run, decided once at start-up and then only read: every stage is handed
// what it uses of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

#include "shard.h"
#include "symbols.h"

// Past this many the ROM's test distribution gains nothing and the terminal overflows.
constexpr uint32_t max_runners = 32;

// The whole ROM file, read at start-up.
struct RomImage {
    const uint8_t *data;
    size_t size;
    dev_t device;  // the file's identity, under any name or link
    ino_t inode;
};

struct Settings {
    uint32_t nrunners;          // 0 to max_runners
    int32_t runners_digits;     // minimum digits of a runner index in printed lines
    Shard shard = whole_suite;  // which runners of the whole run these are
    bool terminal_mode;         // live status lines on standard output
    bool no_color;              // NO_COLOR: nothing written carries SGR sequences
    RomImage rom_image;         // what every runner's copy holds
    SymbolTable symbol_table;   // names the ROM addresses in what is shown
    const char *executor;       // swarmrun's first argument: the emulator's test executor
    const char *rom;            // swarmrun's ROM argument, as given: the report's suite name
    const char *junit_path;     // SWARMRUN_JUNIT: null or empty when no report is wanted
};

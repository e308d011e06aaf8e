// Program-wide state of swarmrun: set up once by main, read by every stage, never freed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runner.h"
#include "shard.h"
#include "symbols.h"

// Past this many the ROM's test distribution gains nothing and the terminal overflows.
constexpr uint32_t max_runners = 32;

extern uint32_t nrunners;       // 0 to max_runners
extern int32_t runners_digits;  // minimum digits of a runner index in printed lines
extern Runner *runners;         // nrunners records
extern Shard shard;             // which runners of the whole run these are
extern SymbolTable symbol_table;
extern bool terminal_mode;        // live status lines on standard output
extern bool no_color;             // NO_COLOR: nothing written carries SGR sequences
extern const uint8_t *rom_image;  // the whole ROM file, read at start-up
extern size_t rom_size;

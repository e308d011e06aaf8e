/*
 * Defines the program-wide variables; only shard has an explicit starting value.
 */
#include "state.h"

uint32_t nrunners;
int32_t runners_digits;
Runner *runners;
Shard shard = whole_suite;
SymbolTable symbol_table;
bool terminal_mode;
bool no_color;
const uint8_t *rom_image;
size_t rom_size;

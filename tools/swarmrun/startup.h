// Start-up of swarmrun: the command line, the output mode, the ROM image and the
// runner count. Everything here runs before any runner exists, and every failure ends the run
// early with its message, before it has started.
#pragma once

#include <cstdint>

#include "rom.h"
#include "settings.h"

// Ends the run with the usage line unless the executor, objcopy and ROM are given.
void check_usage(int argc, char **argv);

// The settings from the command line and the environment, in this order: the output mode (and
// with it the buffering of standard output), NO_COLOR, the ROM, loaded into rom with its
// symbols, the runner count from MAKEFLAGS, the shard, SWARMRUN_JUNIT, then what asks the
// executor's schedule: SWARMRUN_TESTS, SWARMRUN_LIST, SWARMRUN_SLOWEST and SWARMRUN_BUDGET.
Settings read_settings(char **argv, LoadedRom &rom);

// SWARMRUN_TESTS when it holds a word (words are separated by blanks or commas), else null.
const char *choose_selection(const char *value);

// A count above 0 in decimal digits, as SWARMRUN_SLOWEST and SWARMRUN_BUDGET take; null and
// empty are 0. Anything else ends the run with "swarmrun: NAME needs WHAT above 0, not 'VALUE'".
uint64_t read_count(const char *name, const char *value, const char *what);

// Ends the run with "swarmrun: SWARMRUN_JUNIT 'PATH' is the ROM" when junit_path names the
// ROM's file, under any name or link: the report would replace the ROM, and make would take the
// report for an up-to-date ROM.
void refuse_report_at_rom(const char *junit_path, const RomImage &rom);

// Terminal mode: standard output is a terminal, or make says its output ends up on one
// by an empty MAKE_TERMOUT (make_termout is null when the variable is absent).
bool choose_terminal_mode(bool stdout_is_terminal, const char *make_termout);

// Fully buffered standard output in terminal mode, so that one cycle reaches the terminal
// in one write; unbuffered in plain mode, so that every line goes out as it is handled.
void set_stdout_buffering(bool terminal);

// Reads the whole ROM file.
RomImage load_rom(const char *path);

// The number of runners: make's -j word in makeflags (null when MAKEFLAGS is absent) before
// the variable definitions that follow " -- ", processors for a bare -j, capped at 32.
uint32_t count_runners(const char *makeflags, long processors);

// Digits of the largest runner index printed: ceil(log10(n)), at least 1.
int32_t count_digits(uint32_t n);

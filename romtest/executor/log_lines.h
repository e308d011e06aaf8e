#pragma once

// Prints the emulator's log messages as "CATEGORY: message" lines, the form the test runner
// parses ("GBA Debug" for the ROM's debug output, "GBA" for the core's), when the log filter
// passes them. A message that holds line feeds is written as several lines, each with its
// prefix, so that no message can forge a line of its own.

#include <mgba/flags.h>
#include <mgba/core/config.h>
#include <mgba/core/log.h>

#include <cstdio>
#include <string>
#include <string_view>

struct LinePrinter {
    FILE *out;
    mLogFilter filter;
    int debug_category;  // the ROM's debug output
    int core_category;   // the core's own messages, which swarmrun holds back
    std::string line;    // the line being composed
};

// Sets up `printer` to write to `out` with the filter read from `config`; `log_mask` of -1
// keeps the filter's default levels.
void start_line_printer(LinePrinter &printer, FILE *out, const mCoreConfig &config, int log_mask);
void stop_line_printer(LinePrinter &printer);

// The first line of `text`, without its line feed, and `text` moved past it.
std::string_view take_line(std::string_view &text);

// Prints each line of `message`, when the filter passes it.
void print_message(LinePrinter &printer, int category, mLogLevel level, std::string_view message);

// The same, held with the test's own output: each line goes out as the core's, whose lines
// swarmrun holds back until the test's result, with its own category after the prefix.
void print_held_message(LinePrinter &printer, int category, mLogLevel level, std::string_view message);

// Prints one line of the ROM's debug output that the executor writes, at the level of the
// kit's own lines, cut at 255 bytes as the ROM's debug output cuts its lines.
void print_debug_line(LinePrinter &printer, std::string_view text);

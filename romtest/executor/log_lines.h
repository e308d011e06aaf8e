#pragma once

// Prints the emulator's log messages as "CATEGORY: message" lines, the form the
// test runner parses ("GBA Debug" for the ROM's debug output, "GBA" for the core),
// and hands every message of the ROM's debug output, shown or not, to its progress,
// which may hold a test's result back or stop the CPU.

#include "cpu_watch.h"
#include "held_output.h"
#include "progress.h"

#include <mgba/flags.h>
#include <mgba/core/log.h>

#include <cstdio>
#include <string>
#include <string_view>

// Where the lines go, and the text they are composed in.
struct LoggedLines {
    FILE *out;
    HeldOutput held;
    std::string message;  // the message being handled
    std::string line;     // and its line
};

struct LineLogger {
    mLogger logger;  // first, so the library's pointer converts back to LineLogger
    mLogFilter filter;
    int debug_category;
    LoggedLines *lines;
    Progress *progress;
    CpuWatch *watch;
};

// Sets up `line_logger` to write to `lines` with the filter read from `config`, and
// makes it the library's default logger. `log_mask` of -1 keeps the filter's default.
void start_line_logger(LineLogger &line_logger, const mCoreConfig &config, int log_mask, LoggedLines &lines,
                       Progress &progress, CpuWatch &watch);
void stop_line_logger(LineLogger &line_logger);

// Writes `text` as a line of the ROM's debug output, at the level of the kit's own lines.
void write_debug_line(LineLogger &line_logger, std::string_view text);

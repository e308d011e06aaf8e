#pragma once

// Prints the emulator's log messages as "CATEGORY: message" lines, the form the
// test runner parses ("GBA Debug" for the ROM's debug output, "GBA" for the core),
// and hands every message of the ROM's debug output, shown or not, to its progress.

#include "progress.h"

#include <mgba/flags.h>
#include <mgba/core/log.h>

#include <cstdio>

struct LineLogger {
    mLogger logger;  // first, so the library's pointer converts back to LineLogger
    mLogFilter filter;
    FILE *out;
    int debug_category;
    Progress *progress;
};

// Sets up `line_logger` to write to `out` with the filter read from `config`, and
// makes it the library's default logger. `log_mask` of -1 keeps the filter's default.
void start_line_logger(LineLogger &line_logger, const mCoreConfig &config, int log_mask, FILE *out,
                       Progress &progress);
void stop_line_logger(LineLogger &line_logger);

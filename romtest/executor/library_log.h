#pragma once

// The emulator library's log, handed message by message to the run of the ROM: every message,
// whatever the log filter says, since markers and the ROM's lines steer the run.

#include <mgba/flags.h>
#include <mgba/core/log.h>

#include <string>
#include <string_view>

// The ROM's markers come at debug level 7, which the library passes on as this level.
constexpr mLogLevel marker_level = static_cast<mLogLevel>(0);

class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual void message(int category, mLogLevel level, std::string_view text) = 0;
};

struct LibraryLog {
    mLogger logger;  // first, so the library's pointer converts back to LibraryLog
    MessageHandler *handler;
    std::string text;  // the message being handled
};

// Makes `log` the library's default logger, handing each message to `handler`.
void start_library_log(LibraryLog &log, MessageHandler &handler);
void stop_library_log();

#include "library_log.h"

#include <cstdarg>
#include <cstdio>
#include <type_traits>

namespace {

static_assert(std::is_standard_layout_v<LibraryLog>,
              "the library's logger pointer converts back to LibraryLog");

void format_message(std::string &message, const char *format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    message.resize(length > 0 ? static_cast<size_t>(length) : 0);
    // The terminating NUL goes into the byte that std::string keeps after its text.
    if (length > 0)
        std::vsnprintf(message.data(), message.size() + 1, format, args);
}

void log_message(mLogger *logger, int category, mLogLevel level, const char *format, va_list args)
{
    LibraryLog &log = *reinterpret_cast<LibraryLog *>(logger);
    format_message(log.text, format, args);
    log.handler->message(category, level, log.text);
}

}  // namespace

void start_library_log(LibraryLog &log, MessageHandler &handler)
{
    log.logger.log = log_message;
    // The library drops what the logger's filter rejects before calling it; the run needs
    // every message, so the printer applies the filter.
    log.logger.filter = nullptr;
    log.handler = &handler;
    mLogSetDefaultLogger(&log.logger);
}

void stop_library_log()
{
    mLogSetDefaultLogger(nullptr);
}

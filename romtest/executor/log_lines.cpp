#include "log_lines.h"

#include <mgba/core/config.h>

#include <cstdarg>
#include <type_traits>

namespace {

static_assert(std::is_standard_layout_v<LineLogger>,
              "the library's logger pointer converts back to LineLogger");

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

// The message's line, or nothing when the filter hides it.
std::string_view compose_line(LineLogger &self, int category, mLogLevel level)
{
    std::string &line = self.lines->line;
    line.clear();
    if (mLogFilterTest(&self.filter, category, level)) {
        line += mLogCategoryName(category);
        line += ": ";
        line += self.lines->message;
        line += '\n';
    }
    return line;
}

void log_line(mLogger *logger, int category, mLogLevel level, const char *format, va_list args)
{
    LineLogger &self = *reinterpret_cast<LineLogger *>(logger);
    LoggedLines &lines = *self.lines;
    format_message(lines.message, format, args);
    LineFate fate = LineFate::shown;
    if (category == self.debug_category)
        fate = note_debug_message(*self.progress, level, lines.message);
    switch (fate) {
    case LineFate::shown:
        write_output(lines.held, lines.out, compose_line(self, category, level));
        break;
    case LineFate::held:
        hold_result(lines.held, compose_line(self, category, level));
        break;
    case LineFate::released:
        release_result(lines.held, lines.out);
        break;
    case LineFate::stopping:
        stop_watched_cpu(*self.watch, self.progress->stop);
        break;
    }
}

}  // namespace

void start_line_logger(LineLogger &line_logger, const mCoreConfig &config, int log_mask, LoggedLines &lines,
                       Progress &progress, CpuWatch &watch)
{
    line_logger.logger.log = log_line;
    // The library drops what the logger's filter rejects before calling it; the
    // progress needs every debug message, so the filter is applied in log_line.
    line_logger.logger.filter = nullptr;
    line_logger.lines = &lines;
    line_logger.debug_category = mLogCategoryById("gba.debug");
    line_logger.progress = &progress;
    line_logger.watch = &watch;
    mLogFilterInit(&line_logger.filter);
    mLogFilterLoad(&line_logger.filter, &config);
    if (log_mask >= 0)
        line_logger.filter.defaultLevels = log_mask;
    mLogSetDefaultLogger(&line_logger.logger);
}

void stop_line_logger(LineLogger &line_logger)
{
    mLogSetDefaultLogger(nullptr);
    mLogFilterDeinit(&line_logger.filter);
}

void write_debug_line(LineLogger &line_logger, std::string_view text)
{
    LoggedLines &lines = *line_logger.lines;
    lines.message = text;
    write_output(lines.held, lines.out, compose_line(line_logger, line_logger.debug_category, mLOG_INFO));
}

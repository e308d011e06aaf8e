#include "log_lines.h"

#include <mgba/core/config.h>

namespace {

void log_line(mLogger *logger, int category, mLogLevel level, const char *format, va_list args)
{
    LineLogger *self = reinterpret_cast<LineLogger *>(logger);
    if (category == self->debug_category) {
        va_list copy;
        va_copy(copy, args);
        note_debug_message(*self->progress, level, format, copy);
        va_end(copy);
    }
    if (!mLogFilterTest(&self->filter, category, level))
        return;
    std::fprintf(self->out, "%s: ", mLogCategoryName(category));
    std::vfprintf(self->out, format, args);
    std::fputc('\n', self->out);
}

}  // namespace

void start_line_logger(LineLogger &line_logger, const mCoreConfig &config, int log_mask, FILE *out,
                       Progress &progress)
{
    line_logger.logger.log = log_line;
    // The library drops what the logger's filter rejects before calling it; the
    // progress needs every debug message, so the filter is applied in log_line.
    line_logger.logger.filter = nullptr;
    line_logger.out = out;
    line_logger.debug_category = mLogCategoryById("gba.debug");
    line_logger.progress = &progress;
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

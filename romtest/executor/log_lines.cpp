#include "log_lines.h"

#include <mgba/core/config.h>

namespace {

void log_line(mLogger *logger, int category, mLogLevel level, const char *format, va_list args)
{
    LineLogger *self = reinterpret_cast<LineLogger *>(logger);
    if (!mLogFilterTest(&self->filter, category, level))
        return;
    std::fprintf(self->out, "%s: ", mLogCategoryName(category));
    std::vfprintf(self->out, format, args);
    std::fputc('\n', self->out);
}

}  // namespace

void start_line_logger(LineLogger &line_logger, const mCoreConfig &config, int log_mask, FILE *out)
{
    line_logger.logger.log = log_line;
    line_logger.logger.filter = &line_logger.filter;
    line_logger.out = out;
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

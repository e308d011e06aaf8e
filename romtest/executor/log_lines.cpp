/*
 * Turns a log message into prefixed lines: the filter is asked once for the whole message, then
 * each piece between line feeds is composed in a reused buffer and written with one call. Printing
 * needs the filter that start_line_printer sets up and stop_line_printer frees.
 */
#include "log_lines.h"

namespace {

// The emulator's debug registers hold 256 bytes with the NUL.
constexpr size_t debug_line_max = 255;

void write_line(LinePrinter &printer, std::string_view prefix, int category, std::string_view text)
{
    std::string &line = printer.line;
    line.assign(prefix);
    line += mLogCategoryName(category);
    line += ": ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), printer.out);
}

void print_lines(LinePrinter &printer, std::string_view prefix, int category, mLogLevel level,
                 std::string_view message)
{
    if (!mLogFilterTest(&printer.filter, category, level))
        return;
    do
        write_line(printer, prefix, category, take_line(message));
    while (!message.empty());
}

}  // namespace

void start_line_printer(LinePrinter &printer, FILE *out, const mCoreConfig &config, int log_mask)
{
    printer.out = out;
    printer.debug_category = mLogCategoryById("gba.debug");
    printer.core_category = mLogCategoryById("gba");
    mLogFilterInit(&printer.filter);
    mLogFilterLoad(&printer.filter, &config);
    // Set after the load, which may itself set the default levels. Levels configured for a single
    // category still win over the mask.
    if (log_mask >= 0)
        printer.filter.defaultLevels = log_mask;
}

void stop_line_printer(LinePrinter &printer)
{
    mLogFilterDeinit(&printer.filter);
}

std::string_view take_line(std::string_view &text)
{
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // "a\nb" returns "a" and leaves "b"; "a\n" leaves nothing, so a final line feed adds no empty
    // line to the callers' loops.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

void print_message(LinePrinter &printer, int category, mLogLevel level, std::string_view message)
{
    print_lines(printer, {}, category, level, message);
}

void print_held_message(LinePrinter &printer, int category, mLogLevel level, std::string_view message)
{
    print_lines(printer, category == printer.core_category ? "" : "GBA: ", category, level, message);
}

void print_debug_line(LinePrinter &printer, std::string_view text)
{
    print_message(printer, printer.debug_category, mLOG_INFO, text.substr(0, debug_line_max));
}

#include "display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "columns.h"
#include "fatal.h"
#include "output.h"

namespace {

// A status line or the line for the runners beyond the window, without the line feed.
struct Line {
    char text[name_capacity + 64];
    size_t size;
};

Line status_line(const char *name, int32_t digits, uint32_t index)
{
    Line line;
    int size = snprintf(line.text, sizeof line.text, "[%0*u] %s", digits, index, name);
    line.size = static_cast<size_t>(size);
    return line;
}

Line more_line(uint32_t count)
{
    Line line;
    int size = snprintf(line.text, sizeof line.text, "... and %u more running", count);
    line.size = static_cast<size_t>(size);
    return line;
}

uint32_t rows_of(const Line &line, uint16_t width)
{
    return text_rows(line.text, line.size, width);
}

Line runner_line(const StatusLines &lines, uint32_t i, const Settings &settings)
{
    return status_line(lines.names[i], settings.runners_digits,
                       global_runner(settings.shard, settings.nrunners, i));
}

}  // namespace

uint32_t status_line_rows(const char *name, int32_t digits, uint16_t width)
{
    // Every index is printed in digits columns, so the first one stands for them all.
    return rows_of(status_line(name, digits, 0), width);
}

namespace {

uint32_t runner_rows(const StatusLines &lines, uint32_t i, const Settings &settings, uint16_t width)
{
    return status_line_rows(lines.names[i], settings.runners_digits, width);
}

// How many of the first live runners fit into room rows beside the line for the others.
void fit_status_lines(StatusLines &lines, const Settings &settings, uint32_t live, uint32_t room,
                      uint16_t width)
{
    lines.drawn_runners = 0;
    lines.more_running = 0;
    // The count with the most digits, so that the line's rows are never underestimated.
    uint32_t used = rows_of(more_line(live), width);
    if (used > room)
        return;
    for (uint32_t i = 0; i < settings.nrunners; i++) {
        if (!lines.live[i])
            continue;
        uint32_t rows = runner_rows(lines, i, settings, width);
        if (used + rows > room)
            break;
        used += rows;
        lines.drawn_runners++;
    }
    lines.more_running = live - lines.drawn_runners;
}

}  // namespace

void fprint_status_lines(FILE *out, StatusLines &lines, const Settings &settings)
{
    // Before the first cycle the window may be unknown, as with MAKE_TERMOUT and no terminal:
    // every line is drawn, and the first erase reports the failure.
    winsize window = {};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &window);
    uint32_t live = 0, rows = 0;
    for (uint32_t i = 0; i < settings.nrunners; i++)
        if (lines.live[i]) {
            live++;
            rows += runner_rows(lines, i, settings, window.ws_col);
        }
    lines.drawn_runners = live;
    lines.more_running = 0;
    // Lines that scroll away past the top of the window could never be erased again.
    if (window.ws_row > 0 && rows > window.ws_row - 1u)
        fit_status_lines(lines, settings, live, window.ws_row - 1u, window.ws_col);
    for (uint32_t i = 0, drawn = 0; i < settings.nrunners && drawn < lines.drawn_runners; i++)
        if (lines.live[i]) {
            Line line = runner_line(lines, i, settings);
            fprintf(out, "%.*s\n", static_cast<int>(line.size), line.text);
            drawn++;
        }
    if (lines.more_running > 0) {
        Line line = more_line(lines.more_running);
        fprintf(out, "%.*s\n", static_cast<int>(line.size), line.text);
    }
}

void erase_status_lines(FILE *out, const StatusLines &lines, const Settings &settings)
{
    winsize window;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0)
        die("ioctl TIOCGWINSZ failed");
    uint32_t rows = 0;
    for (uint32_t i = 0, counted = 0; i < settings.nrunners && counted < lines.drawn_runners; i++)
        if (lines.live[i]) {
            rows += runner_rows(lines, i, settings, window.ws_col);
            counted++;
        }
    if (lines.more_running > 0)
        rows += rows_of(more_line(lines.more_running), window.ws_col);
    if (rows > 0)
        fprintf(out, "\e[%uF\e[J", rows);
}

StatusDisplay::StatusDisplay(const Settings &settings) : settings_(settings), lines_()
{
    for (char *name : lines_.names)
        strcpy(name, waiting_name);
    for (bool &live : lines_.live)
        live = true;
}

void StatusDisplay::run_started()
{
    fprint_status_lines(stdout, lines_, settings_);
}

void StatusDisplay::test_named(uint32_t runner, const char *name)
{
    strcpy(lines_.names[runner], name);
}

void StatusDisplay::test_result(const TestResult &result)
{
    strcpy(lines_.names[result.runner], waiting_name);
}

void StatusDisplay::output_closed(uint32_t runner)
{
    lines_.live[runner] = false;
}

void StatusDisplay::cycle_started()
{
    erase_status_lines(stdout, lines_, settings_);
}

void StatusDisplay::cycle_ended()
{
    fprint_status_lines(stdout, lines_, settings_);
    // Standard output is fully buffered here: the cycle reaches the terminal in one write.
    flush_output();
}

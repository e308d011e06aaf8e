/*
 * Keeps a block of status lines at the bottom of the terminal by counting the rows it takes and
 * moving the cursor back over them. Runner events only change the stored names, times and counts;
 * the end of a cycle turns these into text, draws it and flushes, and the start of the next cycle
 * erases it. Drawing records how much it showed, and erasing recounts rows from that record and
 * the same stored lines, so nothing in them may change while they are on the screen.
 */
#include "display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "columns.h"
#include "fatal.h"
#include "clock.h"
#include "output.h"

namespace {

// A status line or the line for the runners beyond the window, without the line feed.
struct Line {
    // The 64 bytes beyond the name hold the brackets, index and time, so snprintf never truncates
    // and its return value is the true length.
    char text[name_capacity + 64];
    size_t size;
};

Line status_line(const char *name, int32_t digits, uint32_t index, uint32_t seconds)
{
    Line line;
    // Index 3 in two digits with name alpha gives "[03] alpha", and after 7 seconds "[03] alpha (7
    // s)".
    int size = seconds > 0
                   ? snprintf(line.text, sizeof line.text, "[%0*u] %s (%u s)", digits, index, name, seconds)
                   : snprintf(line.text, sizeof line.text, "[%0*u] %s", digits, index, name);
    line.size = static_cast<size_t>(size);
    return line;
}

Line progress_line(const StatusLines &lines)
{
    // The text is copied without its terminating null, so readers must go by size.
    Line line;
    line.size = strlen(lines.progress);
    memcpy(line.text, lines.progress, line.size);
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
                       global_runner(settings.shard, settings.nrunners, i), lines.seconds[i]);
}

}  // namespace

uint32_t status_line_rows(const char *name, int32_t digits, uint16_t width, uint32_t seconds)
{
    // Every index is printed in digits columns, so the first one stands for them all.
    return rows_of(status_line(name, digits, 0, seconds), width);
}

void format_progress(char (&line)[64], uint64_t results, uint64_t total, uint64_t seconds)
{
    // Minutes are not carried into hours: 3725 seconds print as 62:05.
    if (total > 0)
        snprintf(line, sizeof line, "%llu/%llu tests done, %llu:%02llu",
                 static_cast<unsigned long long>(results), static_cast<unsigned long long>(total),
                 static_cast<unsigned long long>(seconds / 60),
                 static_cast<unsigned long long>(seconds % 60));
    else
        snprintf(line, sizeof line, "%llu tests done, %llu:%02llu", static_cast<unsigned long long>(results),
                 static_cast<unsigned long long>(seconds / 60),
                 static_cast<unsigned long long>(seconds % 60));
}

namespace {

uint32_t runner_rows(const StatusLines &lines, uint32_t i, const Settings &settings, uint16_t width)
{
    return status_line_rows(lines.names[i], settings.runners_digits, width, lines.seconds[i]);
}

uint32_t progress_rows(const StatusLines &lines, uint16_t width)
{
    return rows_of(progress_line(lines), width);
}

// How many of the first live runners fit into room rows beside the line for the others.
void fit_status_lines(StatusLines &lines, const Settings &settings, uint32_t live, uint32_t room,
                      uint16_t width)
{
    lines.drawn_runners = 0;
    lines.more_running = 0;
    // The count with the most digits, so that the line's rows are never underestimated.
    uint32_t used = rows_of(more_line(live), width);
    // With no room for the line about the others, no runner is drawn and both counts stay 0, which
    // the erase relies on.
    if (used > room)
        return;
    for (uint32_t i = 0; i < settings.nrunners; i++) {
        if (!lines.live[i])
            continue;
        uint32_t rows = runner_rows(lines, i, settings, width);
        // Stops at the first line that does not fit, even if a later one is shorter: drawn_runners
        // is a bare count, so the drawn runners must be the first live ones for the drawing and
        // the erase to find them again.
        if (used + rows > room)
            break;
        used += rows;
        lines.drawn_runners++;
    }
    // With 30 live runners of one row each and room for 22, one row is reserved, 21 runners are
    // drawn and 9 remain.
    lines.more_running = live - lines.drawn_runners;
}

}  // namespace

void fprint_status_lines(FILE *out, StatusLines &lines, const Settings &settings)
{
    // Before the first cycle the window may be unknown, as with MAKE_TERMOUT and no terminal:
    // every line is drawn, and the first erase reports the failure.
    winsize window = {};
    // If this fails, the zeroed window stays: width 0 counts each line as one row, and height 0
    // skips the limit below.
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &window);
    uint32_t live = 0, rows = 0;
    for (uint32_t i = 0; i < settings.nrunners; i++)
        if (lines.live[i]) {
            live++;
            rows += runner_rows(lines, i, settings, window.ws_col);
        }
    lines.drawn_runners = live;
    lines.more_running = 0;
    lines.progress_drawn = live > 0 && lines.progress[0] != '\0';
    // Lines that scroll away past the top of the window could never be erased again.
    uint32_t progress = lines.progress_drawn ? progress_rows(lines, window.ws_col) : 0;
    // One row stays free because the line feed after the last line puts the cursor on the row
    // below it. The height is tested first, since subtracting 1 from 0 would wrap to a huge
    // unsigned number.
    if (window.ws_row > 0 && rows + progress > window.ws_row - 1u) {
        // Compared before subtracting for the same reason: a progress line taller than the window
        // leaves room 0, not a wrapped value.
        uint32_t room = window.ws_row - 1u > progress ? window.ws_row - 1u - progress : 0;
        fit_status_lines(lines, settings, live, room, window.ws_col);
    }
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
    if (lines.progress_drawn)
        fprintf(out, "%s\n", lines.progress);
}

void erase_status_lines(FILE *out, const StatusLines &lines, const Settings &settings)
{
    winsize window;
    // The width is read afresh because a resize rewraps what is already drawn: a line of 100
    // columns takes one row on a terminal 120 wide, but two once it is 80 wide.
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
    if (lines.progress_drawn)
        rows += progress_rows(lines, window.ws_col);
    // Terminals take a count of 0 as 1, so with nothing drawn the sequence would wipe the row of
    // output above.
    if (rows > 0)
        fprintf(out, "\e[%uF\e[J", rows);
}

// Value-initialising lines_ leaves the progress text empty and the drawn counts at 0, so the first
// drawing has no progress line.
StatusDisplay::StatusDisplay(const Settings &settings) : settings_(settings), lines_()
{
    for (char *name : lines_.names)
        strcpy(name, waiting_name);
    for (bool &live : lines_.live)
        live = true;
}

void StatusDisplay::run_started()
{
    run_started_ = monotonic_nanoseconds();
    fprint_status_lines(stdout, lines_, settings_);
}

void StatusDisplay::share_announced(uint32_t runner, uint64_t tests)
{
    // Only a runner's first announcement counts; a repeat would add its tests twice and let
    // announced_ reach the number of runners too early.
    if (has_announced_[runner])
        return;
    has_announced_[runner] = true;
    announced_++;
    shares_ += tests;
}

void StatusDisplay::test_named(uint32_t runner, const char *name)
{
    // Copied because the event's name is valid only during this call.
    strcpy(lines_.names[runner], name);
    test_started_[runner] = monotonic_nanoseconds();
}

void StatusDisplay::test_result(const TestResult &result)
{
    strcpy(lines_.names[result.runner], waiting_name);
    // 0 marks a runner between tests, for which update shows no time.
    test_started_[result.runner] = 0;
    results_++;
}

void StatusDisplay::update(int64_t now)
{
    constexpr int64_t second = 1000000000;
    for (uint32_t i = 0; i < settings_.nrunners; i++) {
        uint64_t seconds =
            test_started_[i] == 0 ? 0 : static_cast<uint64_t>((now - test_started_[i]) / second);
        // Whole seconds below the threshold become 0, which hides the time: 4.9 seconds count as 4
        // and show nothing, 5.2 show as 5.
        lines_.seconds[i] =
            seconds >= long_test_seconds ? static_cast<uint32_t>(std::min<uint64_t>(seconds, UINT32_MAX)) : 0;
    }
    // The total is known once every runner has told its share's size.
    uint64_t total = settings_.nrunners > 0 && announced_ == settings_.nrunners ? shares_ : 0;
    format_progress(lines_.progress, results_, total, static_cast<uint64_t>((now - run_started_) / second));
}

void StatusDisplay::output_closed(uint32_t runner)
{
    // Must come while the lines are down: the erase picks the drawn runners by this flag and would
    // otherwise count the wrong rows.
    lines_.live[runner] = false;
}

void StatusDisplay::cycle_started()
{
    erase_status_lines(stdout, lines_, settings_);
}

void StatusDisplay::cycle_ended()
{
    // The texts are refreshed only here, after the erase and just before the drawing, so both see
    // the same lengths.
    update(monotonic_nanoseconds());
    fprint_status_lines(stdout, lines_, settings_);
    // Standard output is fully buffered here: the cycle reaches the terminal in one write.
    flush_output();
}

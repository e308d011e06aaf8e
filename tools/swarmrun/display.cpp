#include "display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "columns.h"
#include "fatal.h"
#include "state.h"

// What the last drawing held: the status lines of the first drawn_runners live runners, then
// the line for more_running runners more when that is not 0.
static uint32_t drawn_runners;
static uint32_t more_running;

// A status line or the line for the runners beyond the window, without the line feed.
struct Line {
    char text[name_capacity + 64];
    size_t size;
};

static Line status_line(const char *name, int32_t digits, uint32_t index)
{
    Line line;
    int size = snprintf(line.text, sizeof line.text, "[%0*u] %s", digits, index, name);
    line.size = static_cast<size_t>(size);
    return line;
}

static Line more_line(uint32_t count)
{
    Line line;
    int size = snprintf(line.text, sizeof line.text, "... and %u more running", count);
    line.size = static_cast<size_t>(size);
    return line;
}

static uint32_t rows_of(const Line &line, uint16_t width)
{
    return text_rows(line.text, line.size, width);
}

uint32_t status_line_rows(const char *name, int32_t digits, uint16_t width)
{
    // Every index is printed in digits columns, so the first one stands for them all.
    return rows_of(status_line(name, digits, 0), width);
}

static bool is_live(uint32_t i)
{
    return runners[i].outfd >= 0;
}

static Line runner_line(uint32_t i)
{
    return status_line(runners[i].test_name, runners_digits, global_runner(shard, nrunners, i));
}

static uint32_t runner_rows(uint32_t i, uint16_t width)
{
    return status_line_rows(runners[i].test_name, runners_digits, width);
}

// How many of the first live runners fit into room rows beside the line for the others.
static void fit_status_lines(uint32_t live, uint32_t room, uint16_t width)
{
    drawn_runners = 0;
    more_running = 0;
    // The count with the most digits, so that the line's rows are never underestimated.
    uint32_t used = rows_of(more_line(live), width);
    if (used > room)
        return;
    for (uint32_t i = 0; i < nrunners; i++) {
        if (!is_live(i))
            continue;
        uint32_t rows = runner_rows(i, width);
        if (used + rows > room)
            break;
        used += rows;
        drawn_runners++;
    }
    more_running = live - drawn_runners;
}

void fprint_status_lines(FILE *out)
{
    // Before the first cycle the window may be unknown, as with MAKE_TERMOUT and no terminal:
    // every line is drawn, and the first erase reports the failure.
    winsize window = {};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &window);
    uint32_t live = 0, rows = 0;
    for (uint32_t i = 0; i < nrunners; i++)
        if (is_live(i)) {
            live++;
            rows += runner_rows(i, window.ws_col);
        }
    drawn_runners = live;
    more_running = 0;
    // Lines that scroll away past the top of the window could never be erased again.
    if (window.ws_row > 0 && rows > window.ws_row - 1u)
        fit_status_lines(live, window.ws_row - 1u, window.ws_col);
    for (uint32_t i = 0, drawn = 0; i < nrunners && drawn < drawn_runners; i++)
        if (is_live(i)) {
            Line line = runner_line(i);
            fprintf(out, "%.*s\n", static_cast<int>(line.size), line.text);
            drawn++;
        }
    if (more_running > 0) {
        Line line = more_line(more_running);
        fprintf(out, "%.*s\n", static_cast<int>(line.size), line.text);
    }
}

void erase_status_lines(FILE *out)
{
    winsize window;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0)
        die("ioctl TIOCGWINSZ failed");
    uint32_t rows = 0;
    for (uint32_t i = 0, counted = 0; i < nrunners && counted < drawn_runners; i++)
        if (is_live(i)) {
            rows += runner_rows(i, window.ws_col);
            counted++;
        }
    if (more_running > 0)
        rows += rows_of(more_line(more_running), window.ws_col);
    if (rows > 0)
        fprintf(out, "\e[%uF\e[J", rows);
}

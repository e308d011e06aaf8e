#include "display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "fatal.h"
#include "state.h"

uint32_t status_line_rows(size_t name_length, int32_t digits, uint16_t width)
{
    if (width == 0)
        return 1;
    size_t columns = name_length + static_cast<size_t>(digits) + 3;
    return static_cast<uint32_t>((columns + width - 1) / width);
}

void fprint_status_lines(FILE *out)
{
    for (uint32_t i = 0; i < nrunners; i++)
        if (runners[i].outfd >= 0)
            fprintf(out, "[%0*d] %s\n", runners_digits, static_cast<int>(i), runners[i].test_name);
}

void erase_status_lines(FILE *out)
{
    winsize window;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0)
        die("ioctl TIOCGWINSZ failed");
    uint32_t rows = 0;
    for (uint32_t i = 0; i < nrunners; i++)
        if (runners[i].outfd >= 0)
            rows += status_line_rows(strlen(runners[i].test_name), runners_digits, window.ws_col);
    if (rows > 0)
        fprintf(out, "\e[%uF\e[J", rows);
}

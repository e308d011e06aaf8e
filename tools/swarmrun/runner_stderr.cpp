#include "runner_stderr.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "buffers.h"
#include "fatal.h"
#include "no_color.h"

// Reports the first size bytes of input, complete lines, and keeps the rest.
static void report_lines(StderrLines &lines, size_t size, RunListener &listener)
{
    size_t kept = lines.no_color ? remove_sgr(lines.input, size) : size;
    listener.error_output(lines.runner, {lines.input, kept});
    lines.size -= size;
    memmove(lines.input, lines.input + size, lines.size);
}

ssize_t read_stderr_lines(StderrLines &lines, int fd, RunListener &listener)
{
    // Room for the line feed that end_stderr_lines may add.
    reserve(&lines.input, &lines.capacity, lines.size + 1, "realloc stderr input failed");
    size_t searched = lines.size;
    ssize_t n = read(fd, lines.input + lines.size, lines.capacity - lines.size - 1);
    if (n < 0 && errno == EAGAIN)
        return 0;
    if (n < 0)
        die("read runner stderr failed");
    lines.size += size_t(n);
    // What was held had no line feed: only the bytes just read can end a line.
    const char *feed =
        static_cast<const char *>(memrchr(lines.input + searched, '\n', lines.size - searched));
    if (feed)
        report_lines(lines, size_t(feed - lines.input) + 1, listener);
    return n;
}

void end_stderr_lines(StderrLines &lines, RunListener &listener)
{
    if (lines.size == 0)
        return;
    lines.input[lines.size++] = '\n';
    report_lines(lines, lines.size, listener);
}

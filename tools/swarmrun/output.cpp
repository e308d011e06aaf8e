#include "output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "fatal.h"

[[noreturn]] static void lose_output(int error)
{
    fprintf(stderr, "swarmrun: cannot write standard output: %s\n", strerror(error));
    end_run_early();
}

void check_output()
{
    if (ferror(stdout))
        lose_output(errno);
}

void flush_output()
{
    if (fflush(stdout) != 0)
        lose_output(errno);
    check_output();
}

static bool is_open(int fd)
{
    return fcntl(fd, F_GETFD) >= 0 || errno != EBADF;
}

void open_standard_streams()
{
    for (int fd : {STDIN_FILENO, STDERR_FILENO}) {
        if (is_open(fd))
            continue;
        int null_fd = open("/dev/null", O_RDWR);
        if (null_fd < 0)
            die("open /dev/null failed");
        if (null_fd != fd && (dup2(null_fd, fd) < 0 || close(null_fd) != 0))
            die("dup2 /dev/null failed");
    }
    if (!is_open(STDOUT_FILENO))
        lose_output(EBADF);
}

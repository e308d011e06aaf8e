#include "output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "fatal.h"
#include "waiting_io.h"

[[noreturn]] static void lose_output(int error)
{
    fprintf(stderr, "swarmrun: cannot write standard output: %s\n", strerror(error));
    end_run_early();
}

void check_output()
{
    if (!ferror(stdout))
        return;
    if (run_interrupted())
        end_run_early();
    lose_output(errno);
}

void flush_output()
{
    // A failed write marks the stream, which check_output finds.
    fflush(stdout);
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

namespace {

// What stdout writes to. It lives as long as the process, as stdout does.
struct OutputTarget {
    int fd;
    const Signals *signals;
};
OutputTarget output_target;

// stdio marks a short write as an error, so the whole text is written or the write fails.
ssize_t write_output(void *cookie, const char *data, size_t size)
{
    const OutputTarget &target = *static_cast<const OutputTarget *>(cookie);
    IoWait wait;
    int error = write_waiting(*target.signals, target.fd, data, size, wait);
    if (error == 0)
        return ssize_t(size);
    errno = error == io_abandoned ? EINTR : error;
    return -1;
}

// A descriptor of the same file as fd whose blocking mode is swarmrun's alone, or fd itself.
int own_descriptor(int fd)
{
    char path[32];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    // A pipe whose reader has gone, or a socket, cannot be opened anew: the shared descriptor is
    // written then, its writes failing at once or blocking as its own mode has it.
    int own = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return own >= 0 ? own : fd;
}

}  // namespace

void open_standard_output(const Signals &signals)
{
    // A file never waits on a reader: the C library's own stream writes it, at no extra cost.
    struct stat st;
    if (fstat(STDOUT_FILENO, &st) == 0 && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)))
        return;
    output_target = {own_descriptor(STDOUT_FILENO), &signals};
    FILE *stream = fopencookie(&output_target, "w", {nullptr, write_output, nullptr, nullptr});
    if (!stream)
        die("fopencookie stdout failed");
    // The C library lets stdout name another stream; every write of swarmrun's goes through it.
    stdout = stream;
}

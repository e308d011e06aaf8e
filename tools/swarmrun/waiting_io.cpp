#include "waiting_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool wait_for_descriptor(const Signals &signals, int fd, short events, long pause_ms, IoWait &wait)
{
    if (run_interrupted() && !wait.bounded) {
        wait.bounded = true;
        wait.deadline = deadline_after(interrupted_io_ms);
    }
    timespec timeout;
    const timespec *limit = nullptr;
    if (wait.bounded) {
        if (!time_until(wait.deadline, &timeout))
            return false;
        limit = &timeout;
    }
    // A pause is short: the bound is looked at again after it.
    if (pause_ms >= 0) {
        timeout = {pause_ms / 1000, pause_ms % 1000 * 1000000};
        limit = &timeout;
    }
    pollfd descriptor = {fd, events, 0};
    // A bound that passes here shows at the next wait, after one more try.
    return ppoll(&descriptor, fd >= 0 ? 1 : 0, limit, &signals.output_wait) >= 0;
}

int write_waiting(const Signals &signals, int fd, const char *data, size_t size, IoWait &wait)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n >= 0) {
            data += n;
            size -= size_t(n);
        } else if (errno == EAGAIN) {
            if (!wait_for_descriptor(signals, fd, POLLOUT, -1, wait))
                return io_abandoned;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

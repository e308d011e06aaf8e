// Writing where a reader may never read: standard output, and a report that is a FIFO, a pipe or
// a terminal. Such a descriptor is non-blocking and swarmrun's own, and every wait on it lets the
// ending signals through, so that no reader can hold an interrupt up. A signal that arrives during
// a wait ends it at once; a wait that starts once the run was interrupted lasts at most
// interrupted_io_ms, counted from the first wait of the operation.
#pragma once

#include <cstddef>
#include <ctime>

#include "signals.h"

// The waits of one operation, which may wait many times: how long it still may once the run was
// interrupted.
struct IoWait {
    bool bounded = false;
    timespec deadline = {};
};

// What write_waiting returns when it gave up, in place of an errno value.
constexpr int io_abandoned = -1;

// Waits until fd has one of events, or a short pause of pause_ms has passed (-1: no pause; with
// fd -1 only the pause counts). False when the wait gave up: a signal arrived, or the bound after
// an interrupt passed.
bool wait_for_descriptor(const Signals &signals, int fd, short events, long pause_ms, IoWait &wait);

// Writes the whole of data to fd, waiting whenever it would block. Returns 0 when it is written,
// the errno value of a failed write, or io_abandoned.
int write_waiting(const Signals &signals, int fd, const char *data, size_t size, IoWait &wait);

#include "poll_loop.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "buffers.h"
#include "fatal.h"
#include "output.h"

// One read into the free end of the runner's input buffer, then parsing; returns the count
// read, 0 at the end of the pipe or when it holds nothing now. handle_read always leaves room for
// a byte.
static ssize_t read_output(Run &run, uint32_t i)
{
    Parser &parser = run.parsers[i];
    ssize_t n = read(run.processes[i].outfd, parser.input + parser.input_size,
                     parser.input_capacity - parser.input_size);
    if (n < 0 && errno == EAGAIN)
        return 0;
    if (n < 0)
        die("read pollfds[i] failed");
    parser.input_size += n;
    handle_read(parser, run.listeners);
    check_output();
    return n;
}

// Whether the child has ended, left to be waited for.
static bool has_ended(pid_t pid)
{
    siginfo_t info = {};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Runner i's pipes lie side by side in the poll list: its standard output, then its standard
// error, so that what a runner wrote on both in one cycle keeps that order as far as it can.
static ssize_t read_pipe(Run &run, uint32_t slot)
{
    uint32_t i = slot / 2;
    if (slot % 2 == 0)
        return read_output(run, i);
    return read_stderr_lines(run.stderr_lines[i], run.processes[i].errfd, run.listeners);
}

// The pipe's end: its descriptor is closed and kept negated, in the poll list and the runner's record.
static void close_pipe(Run &run, pollfd &polled, uint32_t slot)
{
    if (close(polled.fd) != 0)
        die("close pollfds[i] failed");
    polled.fd = -polled.fd;
    RunnerProcess &process = run.processes[slot / 2];
    if (slot % 2 == 0) {
        process.outfd = polled.fd;
        return;
    }
    process.errfd = polled.fd;
    end_stderr_lines(run.stderr_lines[slot / 2], run.listeners);
}

void run_poll_loop(Run &run, const Settings &settings, const Signals &signals)
{
    // A pipe that is not there (standard error in plain mode) has a negative descriptor, which
    // poll passes over.
    uint32_t slots = 2 * settings.nrunners;
    MallocBlock<pollfd> pollfds(static_cast<pollfd *>(calloc(slots, sizeof(pollfd))));
    if (!pollfds && slots > 0)
        die("calloc pollfds failed");
    int32_t live = 0;
    for (uint32_t slot = 0; slot < slots; slot++) {
        const RunnerProcess &process = run.processes[slot / 2];
        pollfds[slot].fd = slot % 2 == 0 ? process.outfd : process.errfd;
        pollfds[slot].events = POLLIN;
        live += pollfds[slot].fd >= 0;
    }
    while (live > 0) {
        if (settings.terminal_mode)
            run.console.erase_status(run.processes);
        bool children_ended = wait_for_output(signals, pollfds.get(), slots) == 0;
        for (uint32_t slot = 0; slot < slots; slot++) {
            short events = pollfds[slot].revents;
            // A pipe is done when it hangs up, or when the runner's process has ended: a process it
            // left behind may hold the pipe open for ever, and is ended at the clean-up.
            bool hung_up = events & (POLLHUP | POLLERR) || (children_ended && pollfds[slot].fd >= 0 &&
                                                            has_ended(run.processes[slot / 2].pid));
            if (!(events & POLLIN) && !hung_up)
                continue;
            // A hung-up pipe is read to its end first: every line the runner wrote counts.
            ssize_t n = read_pipe(run, slot);
            while (hung_up && n > 0)
                n = read_pipe(run, slot);
            if (!hung_up)
                continue;
            close_pipe(run, pollfds[slot], slot);
            live--;
        }
        if (settings.terminal_mode) {
            run.console.draw_status(run.processes);
            flush_output();
        }
    }
}

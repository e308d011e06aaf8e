#include "poll_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "buffers.h"
#include "fatal.h"
#include "output.h"

// One read into the free end of the runner's input buffer, then parsing; returns the count
// read, 0 at the end of the pipe. handle_read always leaves room for a byte.
static ssize_t read_output(Run &run, uint32_t i)
{
    Parser &parser = run.parsers[i];
    ssize_t n = read(run.processes[i].outfd, parser.input + parser.input_size,
                     parser.input_capacity - parser.input_size);
    if (n < 0)
        die("read pollfds[i] failed");
    parser.input_size += n;
    handle_read(parser, run.listeners);
    check_output();
    return n;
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
        wait_for_output(signals, pollfds.get(), slots);
        for (uint32_t slot = 0; slot < slots; slot++) {
            short events = pollfds[slot].revents;
            bool hung_up = events & (POLLHUP | POLLERR);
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

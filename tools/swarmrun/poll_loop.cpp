#include "poll_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "display.h"
#include "fatal.h"
#include "output.h"
#include "protocol.h"
#include "signals.h"
#include "state.h"

// One read into the free end of the runner's input buffer, then parsing; returns the count
// read, 0 at the end of the pipe. handle_read always leaves room for a byte.
static ssize_t read_output(uint32_t i)
{
    Runner &runner = runners[i];
    ssize_t n = read(runner.outfd, runner.input_buffer + runner.input_buffer_size,
                     runner.input_buffer_capacity - runner.input_buffer_size);
    if (n < 0)
        die("read pollfds[i] failed");
    runner.input_buffer_size += n;
    handle_read(static_cast<int>(global_runner(shard, nrunners, i)), runner);
    check_output();
    return n;
}

void run_poll_loop()
{
    pollfd *pollfds = static_cast<pollfd *>(calloc(nrunners, sizeof(pollfd)));
    if (!pollfds && nrunners > 0)
        die("calloc pollfds failed");
    for (uint32_t i = 0; i < nrunners; i++) {
        pollfds[i].fd = runners[i].outfd;
        pollfds[i].events = POLLIN;
    }
    int32_t live = static_cast<int32_t>(nrunners);
    while (live > 0) {
        if (terminal_mode)
            erase_status_lines(stdout);
        wait_for_output(pollfds, nrunners);
        for (uint32_t i = 0; i < nrunners; i++) {
            short events = pollfds[i].revents;
            bool hung_up = events & (POLLHUP | POLLERR);
            if (!(events & POLLIN) && !hung_up)
                continue;
            // A hung-up pipe is read to its end first: every line the runner wrote counts.
            ssize_t n = read_output(i);
            while (hung_up && n > 0)
                n = read_output(i);
            if (!hung_up)
                continue;
            if (close(pollfds[i].fd) != 0)
                die("close pollfds[i] failed");
            pollfds[i].fd = -pollfds[i].fd;
            runners[i].outfd = pollfds[i].fd;
            live--;
        }
        if (terminal_mode) {
            fprint_status_lines(stdout);
            flush_output();
        }
    }
    free(pollfds);
}

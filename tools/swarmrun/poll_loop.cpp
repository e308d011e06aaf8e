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

void run_poll_loop(Run &run, const Settings &settings, const Signals &signals)
{
    uint32_t nrunners = settings.nrunners;
    MallocBlock<pollfd> pollfds(static_cast<pollfd *>(calloc(nrunners, sizeof(pollfd))));
    if (!pollfds && nrunners > 0)
        die("calloc pollfds failed");
    for (uint32_t i = 0; i < nrunners; i++) {
        pollfds[i].fd = run.processes[i].outfd;
        pollfds[i].events = POLLIN;
    }
    int32_t live = static_cast<int32_t>(nrunners);
    while (live > 0) {
        if (settings.terminal_mode)
            run.console.erase_status(run.processes);
        bool children_ended = wait_for_output(signals, pollfds.get(), nrunners) == 0;
        for (uint32_t i = 0; i < nrunners; i++) {
            short events = pollfds[i].revents;
            // A pipe is done when it hangs up, or when the runner's process has ended: a process it
            // left behind may hold the pipe open for ever, and is ended at the clean-up.
            bool hung_up = events & (POLLHUP | POLLERR) ||
                           (children_ended && pollfds[i].fd >= 0 && has_ended(run.processes[i].pid));
            if (!(events & POLLIN) && !hung_up)
                continue;
            // A hung-up pipe is read to its end first: every line the runner wrote counts.
            ssize_t n = read_output(run, i);
            while (hung_up && n > 0)
                n = read_output(run, i);
            if (!hung_up)
                continue;
            if (close(pollfds[i].fd) != 0)
                die("close pollfds[i] failed");
            pollfds[i].fd = -pollfds[i].fd;
            run.processes[i].outfd = pollfds[i].fd;
            live--;
        }
        if (settings.terminal_mode) {
            run.console.draw_status(run.processes);
            flush_output();
        }
    }
}

#include "poll_loop.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "buffers.h"
#include "fatal.h"
#include "output.h"

namespace {

// Which of a runner's pipes an entry of the poll list watches.
enum class Stream : uint8_t { output, errors };

// Whose pipe an entry of the poll list watches; it stands at the entry's index beside the list.
struct PolledPipe {
    Runner *runner;
    uint32_t index;  // the runner's, as events name it
    Stream stream;
};

// One read into the free end of the runner's input buffer, then parsing; returns the count
// read, 0 at the end of the pipe or when it holds nothing now. handle_read always leaves room for
// a byte.
ssize_t read_output(Runner &runner, RunListener &events)
{
    Parser &parser = runner.parser;
    ssize_t n = read(runner.process.outfd, parser.input + parser.input_size,
                     parser.input_capacity - parser.input_size);
    if (n < 0 && errno == EAGAIN)
        return 0;
    if (n < 0)
        die("read pollfds[i] failed");
    parser.input_size += n;
    handle_read(parser, events);
    check_output();
    return n;
}

ssize_t read_pipe(const PolledPipe &pipe, RunListener &events)
{
    if (pipe.stream == Stream::output)
        return read_output(*pipe.runner, events);
    return read_stderr_lines(pipe.runner->stderr_lines, pipe.runner->process.errfd, events);
}

// The pipe's end: its descriptor is closed and kept negated, in the poll list and the runner's record.
void close_pipe(pollfd &polled, const PolledPipe &pipe, RunListener &events)
{
    if (close(polled.fd) != 0)
        die("close pollfds[i] failed");
    polled.fd = -polled.fd;
    RunnerProcess &process = pipe.runner->process;
    if (pipe.stream == Stream::output) {
        process.outfd = polled.fd;
        events.output_closed(pipe.index);
        return;
    }
    process.errfd = polled.fd;
    end_stderr_lines(pipe.runner->stderr_lines, events);
}

// Whether the child has ended, left to be waited for.
bool has_ended(pid_t pid)
{
    siginfo_t info = {};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

}  // namespace

void run_poll_loop(Run &run, const Signals &signals, bool ticks)
{
    const timespec second = {1, 0};
    // Each runner's standard output, then its standard error when that comes through a pipe, so
    // that what a runner wrote on both in one cycle keeps that order as far as it can.
    MallocBlock<pollfd> pollfds(static_cast<pollfd *>(calloc(2 * run.nrunners, sizeof(pollfd))));
    if (!pollfds && run.nrunners > 0)
        die("calloc pollfds failed");
    PolledPipe pipes[2 * max_runners];
    nfds_t count = 0;
    for (uint32_t i = 0; i < run.nrunners; i++) {
        Runner &runner = run.runners[i];
        pollfds[count] = {runner.process.outfd, POLLIN, 0};
        pipes[count++] = {&runner, i, Stream::output};
        if (runner.process.errfd < 0)
            continue;
        pollfds[count] = {runner.process.errfd, POLLIN, 0};
        pipes[count++] = {&runner, i, Stream::errors};
    }
    for (nfds_t live = count; live > 0;) {
        run.events.cycle_started();
        // Nothing ready: a child process ended, or a second passed.
        bool children_ended = wait_for_output(signals, pollfds.get(), count, ticks ? &second : nullptr) == 0;
        for (nfds_t k = 0; k < count; k++) {
            pollfd &polled = pollfds[k];
            // A pipe is done when it hangs up, or when the runner's process has ended: a process it
            // left behind may hold the pipe open for ever, and is ended at the clean-up.
            bool hung_up = polled.revents & (POLLHUP | POLLERR) ||
                           (children_ended && polled.fd >= 0 && has_ended(pipes[k].runner->process.pid));
            if (!(polled.revents & POLLIN) && !hung_up)
                continue;
            // A hung-up pipe is read to its end first: every line the runner wrote counts.
            ssize_t n = read_pipe(pipes[k], run.events);
            while (hung_up && n > 0)
                n = read_pipe(pipes[k], run.events);
            if (!hung_up)
                continue;
            close_pipe(polled, pipes[k], run.events);
            live--;
        }
        run.events.cycle_ended();
    }
}

#include "signals.h"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include "fatal.h"

// What the handler of the ending signals records: the only state a handler reaches.
static volatile sig_atomic_t interrupted;

// SIGCHLD only has to wake wait_for_runner; its arrival is the whole message.
static void note_child(int) {}

void exit2(int)
{
    interrupted = 1;
}

static void end_if_interrupted()
{
    if (interrupted)
        end_run_early();
}

bool run_interrupted()
{
    return interrupted;
}

void ignore_sigpipe(Signals &signals)
{
    signals.sigpipe_was_ignored = signal(SIGPIPE, SIG_IGN) == SIG_IGN;
}

// Beside SIGINT and SIGTERM, a closed terminal (SIGHUP) would otherwise kill the parent before
// its clean-up and leave the runners and their ROM copies behind.
constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP};

void catch_ending_signals(Signals &signals)
{
    // No SA_RESTART: a signal ends the wait it arrives in.
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = exit2;
    sigemptyset(&signals.ending);
    for (int ending : handled_signals) {
        struct sigaction inherited;
        sigaction(ending, nullptr, &inherited);
        if (inherited.sa_handler == SIG_IGN && ending == SIGHUP)
            continue;
        sigaction(ending, &action, nullptr);
        sigaddset(&signals.ending, ending);
    }
    action.sa_handler = note_child;
    sigaction(SIGCHLD, &action, nullptr);

    signals.child_wait = signals.ending;
    sigaddset(&signals.child_wait, SIGCHLD);
    sigprocmask(SIG_BLOCK, &signals.child_wait, &signals.original_mask);

    signals.runner_wait = signals.original_mask;
    for (int ending : handled_signals)
        if (sigismember(&signals.ending, ending))
            sigdelset(&signals.runner_wait, ending);
    sigdelset(&signals.runner_wait, SIGCHLD);
    signals.output_wait = signals.runner_wait;
    sigaddset(&signals.output_wait, SIGCHLD);
}

void restore_signals_in_child(const Signals &signals)
{
    for (int ending : handled_signals)
        if (sigismember(&signals.ending, ending))
            signal(ending, SIG_DFL);
    signal(SIGCHLD, SIG_DFL);
    if (!signals.sigpipe_was_ignored)
        signal(SIGPIPE, SIG_DFL);
    sigprocmask(SIG_SETMASK, &signals.original_mask, nullptr);
}

int wait_for_output(const Signals &signals, pollfd *fds, nfds_t count, const timespec *timeout)
{
    // An interrupt that arrived while swarmrun waited on its own reader is not lost.
    end_if_interrupted();
    int ready = ppoll(fds, count, timeout, &signals.runner_wait);
    end_if_interrupted();
    if (ready >= 0)
        return ready;
    if (errno != EINTR)
        die("poll failed");
    // Only SIGCHLD is left to have ended the wait, which leaves revents as they were.
    for (nfds_t k = 0; k < count; k++)
        fds[k].revents = 0;
    return 0;
}

int wait_for_runner(const Signals &signals, pid_t pid)
{
    for (;;) {
        end_if_interrupted();
        int status;
        pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended < 0)
            die("waitpid runners[i] failed");
        if (ended == pid)
            return status;
        // SIGCHLD stays blocked until sigsuspend, so a child ending after the waitpid
        // above still wakes it.
        sigsuspend(&signals.runner_wait);
        end_if_interrupted();
    }
}

constexpr long nanoseconds_per_second = 1000000000;

timespec deadline_after(long ms)
{
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += ms % 1000 * 1000000;
    if (deadline.tv_nsec >= nanoseconds_per_second) {
        deadline.tv_sec++;
        deadline.tv_nsec -= nanoseconds_per_second;
    }
    return deadline;
}

bool time_until(const timespec &deadline, timespec *left)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    *left = {deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
    if (left->tv_nsec < 0) {
        left->tv_sec--;
        left->tv_nsec += nanoseconds_per_second;
    }
    return left->tv_sec >= 0;
}

bool wait_for_child_until(const Signals &signals, const timespec &deadline)
{
    timespec left;
    if (!time_until(deadline, &left))
        return false;
    int arrived = sigtimedwait(&signals.child_wait, nullptr, &left);
    if (arrived < 0)
        return errno == EINTR;
    if (arrived != SIGCHLD)
        exit2(arrived);
    return arrived == SIGCHLD;
}

void take_pending_signals(const Signals &signals)
{
    const timespec now = {0, 0};
    ppoll(nullptr, 0, &now, &signals.output_wait);
}

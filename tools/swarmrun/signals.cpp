#include "signals.h"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include "fatal.h"

static volatile sig_atomic_t interrupted;
// The mask swarmrun started with, restored in the children; and the masks of the two waits.
static sigset_t original_mask;
static sigset_t output_wait_mask;
static sigset_t runner_wait_mask;
// The signals that end the run, and those a clean-up waits for.
static sigset_t ending_signals;
static sigset_t child_wait_signals;
static bool sigpipe_was_ignored;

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

void ignore_sigpipe()
{
    sigpipe_was_ignored = signal(SIGPIPE, SIG_IGN) == SIG_IGN;
}

// Beside SIGINT and SIGTERM, a closed terminal (SIGHUP) would otherwise kill the parent before
// its clean-up and leave the runners and their ROM copies behind.
constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP};

void catch_ending_signals()
{
    // No SA_RESTART: a signal ends the wait it arrives in.
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = exit2;
    sigemptyset(&ending_signals);
    for (int ending : handled_signals) {
        struct sigaction inherited;
        sigaction(ending, nullptr, &inherited);
        if (inherited.sa_handler == SIG_IGN && ending == SIGHUP)
            continue;
        sigaction(ending, &action, nullptr);
        sigaddset(&ending_signals, ending);
    }
    action.sa_handler = note_child;
    sigaction(SIGCHLD, &action, nullptr);

    child_wait_signals = ending_signals;
    sigaddset(&child_wait_signals, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child_wait_signals, &original_mask);

    runner_wait_mask = original_mask;
    for (int ending : handled_signals)
        if (sigismember(&ending_signals, ending))
            sigdelset(&runner_wait_mask, ending);
    sigdelset(&runner_wait_mask, SIGCHLD);
    output_wait_mask = runner_wait_mask;
    sigaddset(&output_wait_mask, SIGCHLD);
}

void restore_signals_in_child()
{
    for (int ending : handled_signals)
        if (sigismember(&ending_signals, ending))
            signal(ending, SIG_DFL);
    signal(SIGCHLD, SIG_DFL);
    if (!sigpipe_was_ignored)
        signal(SIGPIPE, SIG_DFL);
    sigprocmask(SIG_SETMASK, &original_mask, nullptr);
}

int wait_for_output(pollfd *fds, nfds_t count)
{
    for (;;) {
        int ready = ppoll(fds, count, nullptr, &output_wait_mask);
        end_if_interrupted();
        if (ready >= 0)
            return ready;
        if (errno != EINTR)
            die("poll failed");
    }
}

int wait_for_runner(pid_t pid)
{
    for (;;) {
        int status;
        pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended < 0)
            die("waitpid runners[i] failed");
        if (ended == pid)
            return status;
        // SIGCHLD stays blocked until sigsuspend, so a child ending after the waitpid
        // above still wakes it.
        sigsuspend(&runner_wait_mask);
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

bool wait_for_child_until(const timespec &deadline)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec left = {deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
        left.tv_sec--;
        left.tv_nsec += nanoseconds_per_second;
    }
    if (left.tv_sec < 0)
        return false;
    int arrived = sigtimedwait(&child_wait_signals, nullptr, &left);
    if (arrived < 0)
        return errno == EINTR;
    return arrived == SIGCHLD;
}

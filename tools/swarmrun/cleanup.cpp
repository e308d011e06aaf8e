#include "cleanup.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "fatal.h"
#include "state.h"

static volatile sig_atomic_t interrupted;
// The mask swarmrun started with, restored in the children; and the masks of the two waits.
static sigset_t original_mask;
static sigset_t output_wait_mask;
static sigset_t runner_wait_mask;

// SIGCHLD only has to wake wait_for_runner; its arrival is the whole message.
static void note_child(int) {}

void exit2(int)
{
    interrupted = 1;
}

static void exit_if_interrupted()
{
    if (interrupted)
        exit(2);
}

// The signals that end the run. Beside SIGINT and SIGTERM, a closed terminal (SIGHUP) or a
// reader of standard output that went away (SIGPIPE, as in swarmrun | head) would otherwise
// kill the parent before its clean-up and leave the ROM copies behind; those two are left
// alone when swarmrun was started with them ignored, as nohup does.
constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
static sigset_t ending_signals;

void register_cleanup()
{
    atexit(unlink_roms);

    // No SA_RESTART: a signal ends the wait it arrives in.
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = exit2;
    sigemptyset(&ending_signals);
    for (int ending : handled_signals) {
        struct sigaction inherited;
        sigaction(ending, nullptr, &inherited);
        if (inherited.sa_handler == SIG_IGN && (ending == SIGHUP || ending == SIGPIPE))
            continue;
        sigaction(ending, &action, nullptr);
        sigaddset(&ending_signals, ending);
    }
    action.sa_handler = note_child;
    sigaction(SIGCHLD, &action, nullptr);

    sigset_t blocked = ending_signals;
    sigaddset(&blocked, SIGCHLD);
    sigprocmask(SIG_BLOCK, &blocked, &original_mask);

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
    sigprocmask(SIG_SETMASK, &original_mask, nullptr);
}

int wait_for_output(pollfd *fds, nfds_t count)
{
    for (;;) {
        int ready = ppoll(fds, count, nullptr, &output_wait_mask);
        exit_if_interrupted();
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
        exit_if_interrupted();
    }
}

static void end_runners()
{
    for (uint32_t i = 0; i < nrunners; i++)
        if (runners[i].pid > 0)
            kill(runners[i].pid, SIGTERM);
    for (uint32_t i = 0; i < nrunners; i++)
        if (runners[i].pid > 0)
            while (waitpid(runners[i].pid, nullptr, 0) < 0 && errno == EINTR) {
            }
}

void unlink_roms()
{
    end_runners();
    for (uint32_t i = 0; i < nrunners; i++) {
        const char *path = runners[i].rom_path;
        if (path[0] == '\0' || unlink(path) == 0)
            continue;
        int unlink_errno = errno;
        // A child that failed or was ended before creating its copy leaves nothing to remove.
        int still_there = open(path, O_RDONLY | O_CLOEXEC);
        if (still_there < 0)
            continue;
        close(still_there);
        errno = unlink_errno;
        perror("unlink rom_path failed");
    }
}

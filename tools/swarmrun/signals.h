// The signals of swarmrun's parent. Those that end the run (SIGINT, SIGTERM, SIGHUP) are caught
// and kept blocked except while the parent waits, so that the run ends only where a wait
// returns; SIGCHLD wakes the waits for children and their output; SIGPIPE is ignored. Every
// wait, on a reader of what swarmrun writes too, lets the ending signals through: nothing that
// can wait forever is ever done with them blocked.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>

// The dispositions and masks set once at start, which the children restore and the waits let
// signals through with.
struct Signals {
    bool sigpipe_was_ignored;  // as swarmrun was started
    sigset_t original_mask;    // the mask swarmrun started with, restored in the children
    sigset_t ending;           // the signals that end the run
    sigset_t child_wait;       // those a clean-up waits for: the ending ones and SIGCHLD
    sigset_t runner_wait;      // the mask of the waits for runners and their output: both let through
    sigset_t output_wait;      // the mask of the waits on a reader: only the ending ones let through
};

// From here on a write to a reader that went away fails with EPIPE, to be reported like any
// lost output, instead of killing swarmrun silently. The runners get SIGPIPE as swarmrun got it.
void ignore_sigpipe(Signals &signals);

// Installs exit2 for the signals that end the run and a handler for SIGCHLD, and blocks them.
// SIGHUP is left alone when swarmrun was started with it ignored, as nohup does.
void catch_ending_signals(Signals &signals);

// The handler of the signals that end the run: it notes the signal, and the wait it
// interrupts then ends the run early.
void exit2(int signal);

// In a runner's child right after fork: the signals act as they did when swarmrun started and
// nothing is blocked, so that the child dies of them instead of ending the parent's run.
void restore_signals_in_child(const Signals &signals);

// poll on fds with the ending signals and SIGCHLD let through, for at most timeout when it is not
// null; returns poll's count, or 0 when a child process ended or the time ran out (every revents
// is 0 then). An ending signal, arrived before or during the wait, ends the run early; any other
// failure is fatal.
int wait_for_output(const Signals &signals, pollfd *fds, nfds_t count, const timespec *timeout = nullptr);

// waitpid on one runner's child, with the ending signals let through; returns its wait status.
int wait_for_runner(const Signals &signals, pid_t pid);

// The CLOCK_MONOTONIC time ms milliseconds from now.
timespec deadline_after(long ms);

// The time from now until deadline, in *left; false when it has passed.
bool time_until(const timespec &deadline, timespec *left);

// Waits, with every signal still blocked, until a child process ends or the deadline
// (CLOCK_MONOTONIC) passes. False when the deadline passed or another ending signal arrived:
// time to stop waiting. An ending signal taken here counts as an interrupt all the same.
bool wait_for_child_until(const Signals &signals, const timespec &deadline);

// Whether an ending signal has arrived: such a run ends with status 2 whatever happens after.
bool run_interrupted();

// Lets an ending signal that is still blocked arrive, so that run_interrupted counts it: called
// as the run ends, past its last wait.
void take_pending_signals(const Signals &signals);

// How long a wait on a reader may still last once the run was interrupted: writing the report,
// and the last of standard output.
constexpr long interrupted_io_ms = 1000;

// The signals of swarmrun's parent. Those that end the run (SIGINT, SIGTERM, SIGHUP) are caught
// and kept blocked except while the parent waits, so that it ends only where exit is safe to
// call; SIGCHLD wakes the waits for children; SIGPIPE is ignored.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <time.h>

// From here on a write to a reader that went away fails with EPIPE, to be reported like any
// lost output, instead of killing swarmrun silently. The runners get SIGPIPE as swarmrun got it.
void ignore_sigpipe();

// Installs exit2 for the signals that end the run and a handler for SIGCHLD, and blocks them.
// SIGHUP is left alone when swarmrun was started with it ignored, as nohup does.
void catch_ending_signals();

// The handler of the signals that end the run: it notes the signal, and the wait it
// interrupts then ends the run with status 2.
void exit2(int signal);

// In a runner's child right after fork: the signals act as they did when swarmrun started and
// nothing is blocked, so that the child dies of them instead of running the parent's clean-up.
void restore_signals_in_child();

// poll on fds with the ending signals let through; returns poll's count. An arrived signal
// ends the run; any other failure is fatal.
int wait_for_output(pollfd *fds, nfds_t count);

// waitpid on one runner's child, with the ending signals let through; returns its wait status.
int wait_for_runner(pid_t pid);

// The CLOCK_MONOTONIC time ms milliseconds from now.
timespec deadline_after(long ms);

// Waits, with every signal still blocked, until a child process ends or the deadline
// (CLOCK_MONOTONIC) passes. False when the deadline passed or another ending signal arrived:
// time to stop waiting.
bool wait_for_child_until(const timespec &deadline);

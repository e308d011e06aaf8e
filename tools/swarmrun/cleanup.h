// How swarmrun ends: the exit-time clean-up of the runners and their ROM copies, and
// SIGINT, SIGTERM, SIGHUP and SIGPIPE, which end the run with status 2 through that clean-up.
#pragma once

#include <poll.h>
#include <sys/types.h>

// Registers unlink_roms at exit and exit2 for the signals that end the run. From here on the
// parent keeps them blocked except while it waits in wait_for_output or wait_for_runner, so
// that it ends only at those points, where exit is safe to call.
void register_cleanup();

// The handler of the signals that end the run: it notes the signal, and the wait it
// interrupts then exits with status 2.
void exit2(int signal);

// Runs at exit in the parent: ends the runners not yet reaped and waits for them, then
// removes every ROM copy. Ending the runners first keeps a child that is still setting up
// from creating its copy after the path was removed.
void unlink_roms();

// In a runner's child right after fork: the signals act by default again and nothing is
// blocked, so that the child dies of them instead of running the parent's clean-up.
void restore_signals_in_child();

// poll on fds with the ending signals let through; returns poll's count. An arrived signal
// ends the process with status 2; any other failure is fatal.
int wait_for_output(pollfd *fds, nfds_t count);

// waitpid on one runner's child, with the ending signals let through; returns its wait status.
int wait_for_runner(pid_t pid);

// The end of a run: every runner's process is waited for in index order, its leftover
// output printed, a runner that died during a test named, and the run's exit status worked out.
#pragma once

// Returns the exit status of the run: the highest status of the runners that exited, raised
// to 128 plus the signal number for a runner killed by a signal, as a shell reports it.
int reap_runners_and_summarize();

// The ways the parent process gives up on a run.
#pragma once

// Ends a run that cannot complete with status 2 through the normal exit path, so that the
// registered clean-up ends the runners and removes their ROM copies. Every early end comes
// here: an interrupt, lost output, a fatal error.
[[noreturn]] void end_run_early();

// perror(what), then end_run_early.
[[noreturn]] void die(const char *what);

// In a runner's child: perror(what), then _exit with status 2. A child's failures end only that
// child, never through exit: the parent's clean-up registered at exit would end the other
// runners and remove their ROM copies.
[[noreturn]] void fail_child(const char *what);

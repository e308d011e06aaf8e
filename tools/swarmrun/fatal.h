// The ways the parent process gives up on a run.
#pragma once

// What ends a run that cannot complete, or cannot start: end_run_early throws it, and main
// catches it. During start-up main then exits with run_ended_status at once; once the run is
// prepared, it writes the report with the tests of the runners still at work as interrupted,
// ends those runners, removes the ROM copies and exits with run_ended_status.
struct RunEnded {};

constexpr int run_ended_status = 2;

// Ends a run early. Every early end comes here, from start-up on: an interrupt, lost output, a
// fatal error, a setting that cannot be used.
[[noreturn]] void end_run_early();

// perror(what), then end_run_early.
[[noreturn]] void die(const char *what);

// The message, formatted as printf does, on standard error, then end_run_early: for failures
// that no system error explains.
[[noreturn]] void fatal(const char *format, ...) __attribute__((format(printf, 1, 2)));

// In a runner's child: perror(what), then _exit with status 2. A child's failures end only that
// child, never the run it was forked from: the parent's clean-up would end the other runners and
// remove their ROM copies. So nothing a child calls ends the run early.
[[noreturn]] void fail_child(const char *what);

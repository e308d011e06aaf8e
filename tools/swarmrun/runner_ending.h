// How a runner's process ended: the words that name a runner's death, the line that names a
// runner which ended before its work was done, on standard error at the end of the run, and what
// its end adds to the run's exit status.
#pragma once

#include <cstddef>
#include <cstdint>

#include "events.h"

// Room for the longest line: a test name of name_capacity bytes and the text around it.
constexpr size_t ending_line_capacity = 512;

// Whether a runner whose current test is test_name is in a test: not waiting_name.
bool in_test(const char *test_name);

// Formats how a runner's process died, as the result of the test it was in shows it:
// "runner exited with status %d" or "runner killed by signal %d (%s)".
void format_death(char (&text)[ending_line_capacity], int wait_status);

// Formats the line, without its line feed, for runner index that ended with wait_status while
// its test_name was current: "runner %u killed by signal %d (%s)" between tests; in a test,
// "runner %u exited with status %d" whatever the status, or the same killed by a signal, then
// " during test '%s'; its later tests did not run". Returns false when there is nothing to say:
// a runner that exited between tests, with status 0 or, as a runner whose set-up failed and said
// so itself does, with another.
bool format_runner_ending(char (&line)[ending_line_capacity], uint32_t index, const char *test_name,
                          int wait_status);

// The exit status the runner's end asks of the run: its own exit status, or 128 plus the signal
// number when a signal killed it, as a shell reports them; at least 1 when its test never
// finished, even when it exited with status 0.
int runner_exit_status(const char *test_name, int wait_status);

// The exit status of a run that completes: the highest that a runner's end asks for.
class ExitStatus final : public RunListener {
public:
    void runner_ended(const RunnerState &state, int wait_status, Slice last_line) override;

    int status = 0;
};

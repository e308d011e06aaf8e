// The line that names a runner which ended before its work was done, on standard error at
// the end of the run.
#pragma once

#include <cstddef>
#include <cstdint>

// Room for the longest line: a test name of name_capacity bytes and the text around it.
constexpr size_t ending_line_capacity = 512;

// Formats the line, without its line feed, for runner index that ended with wait_status while
// its test_name was current: "runner %u killed by signal %d (%s)", followed by
// " during test '%s'" when it was in a test, or "runner %u exited with status %d during test
// '%s'", whatever the status. Returns false when there is nothing to say: a runner that exited
// between tests, with status 0 or, as a runner whose set-up failed and said so itself does,
// with another.
bool format_runner_ending(char (&line)[ending_line_capacity], uint32_t index, const char *test_name,
                          int wait_status);

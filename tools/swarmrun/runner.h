// One runner: a child process running the emulator on its own copy of the test ROM,
// with the parser state of its output and its tallies for the summary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// Test names and source positions live in fixed buffers; a longer one is fatal.
constexpr size_t name_capacity = 256;
// The summary lists at most this many failures of each kind per runner.
constexpr int32_t max_listed_tests = 50;

// The status text of a runner between tests.
constexpr char waiting_name[] = "WAITING...";

// The first max_listed_tests results of one kind: (test_name, filename_line) pairs,
// entry k being the k-th result.
struct TestList {
    char test_names[max_listed_tests][name_capacity];
    char filename_lines[max_listed_tests][name_capacity];
};

struct Runner {
    pid_t pid;
    int32_t outfd;                      // pipe read end; negated once closed
    char rom_path[4096];                // empty until the child is started
    char test_name[name_capacity];      // current test, or waiting_name; also the status text
    char filename_line[name_capacity];  // last reported source position; empty at first
    int64_t test_started;               // monotonic nanoseconds, for the report's test times
    bool test_has_position;             // filename_line came since the last result

    size_t input_buffer_size;      // pipe bytes held and not yet parsed
    size_t input_buffer_scanned;   // bytes of the held incomplete line already searched for a line feed
    size_t input_buffer_capacity;  // starts at 4096
    char *input_buffer;
    size_t output_buffer_size;      // emulator output held back for the current test
    size_t output_buffer_capacity;  // starts at 4096
    char *output_buffer;

    int32_t passed;
    int32_t known_failing;
    int32_t known_failing_passing;
    int32_t to_do;
    int32_t assumptions_failed;
    int32_t failed;
    int32_t total;

    TestList failed_tests;
    TestList known_failing_passing_tests;
    TestList assumptions_failed_tests;
};

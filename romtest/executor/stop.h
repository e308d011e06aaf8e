#pragma once

// Why the executor took the CPU out of a test ROM's run, and how it says so. Within a
// test of the kit's runner the stop is that test's failure, reported through the ROM's
// own line protocol; anywhere else it ends the executor with one line on standard error.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

enum class Stop {
    none,
    undefined_instruction,  // the CPU ran into one
    entry_point,            // a branch back to the ROM's entry point, as a null call makes
    start_code,             // the start code's marker a second time: a restart by any route
    runner_again,           // the test runner's marker a second time within a test
    runner_lost,            // the test runner went on at another test than the next
    second_result,          // a test's second result
    exit_in_test,           // the exit marker before the test's result
    hung,                   // the frame limit passed without a result
};

struct StopDetails {
    Stop stop;
    uint32_t address;      // of the undefined instruction, of the entry point, or where a hung ROM was
    uint32_t opcode;       // of the undefined instruction
    bool thumb;            // the instruction set the address is in
    uint32_t frame_limit;  // the limit a hung ROM passed
    std::string_view first_result;  // the result texts around a second result, after their codes
    std::string_view second_result;
    uint32_t went_on_at;  // the share's test at which the runner went on, when it lost its place
    uint32_t next_test;   // and the one it was to go on at
};

// Writes "PROGRAM: ROM: REASON, stopped" to `err`, for a stop outside a test.
void print_stop_line(FILE *err, const char *program, const char *rom_path, const StopDetails &details);

// The two lines that report a test the stop took: one that says what happened, with an
// address in the test's code written as <0x%07x> so that swarmrun names it, then the result
// (":F" with "FAIL: " and a short reason, ":K" with "KNOWN_FAILING: " for a test marked
// known failing).
struct FailedTest {
    std::string what_happened;
    std::string result;
};
FailedTest describe_failed_test(const StopDetails &details, bool known_failing);

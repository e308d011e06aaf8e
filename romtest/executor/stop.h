#pragma once

// Why the executor took the CPU out of a test ROM's run, and how it says so. Within a test of
// the kit's runner the stop is that test's failure, reported through the line protocol;
// for a ROM without the kit's runner it ends the executor with one line on standard error.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

enum class Stop {
    none,
    undefined_instruction,  // the CPU ran into one
    entry_point,            // a branch back to the ROM's entry point, as a null call makes
    start_code,             // the start code's marker a second time: a restart by any route
    runner_again,           // the test runner's marker within a test
    wrong_test,             // the runner started another test than the one it was given
    marker_out_of_place,    // one of the runner's markers where the runner sends none
    protocol_line,          // the ROM wrote a line of the protocol, which only the executor writes
    exit_in_test,           // the exit marker before the test's end
    hung,                   // the frame limit passed without a result
};

struct StopDetails {
    Stop stop = Stop::none;
    uint32_t address = 0;      // of the undefined instruction, of the entry point, or where a hung ROM was
    uint32_t opcode = 0;       // of the undefined instruction
    bool thumb = false;        // the instruction set the address is in
    uint32_t frame_limit = 0;  // the limit a hung ROM passed
    std::string text;          // the marker or the protocol line
    uint32_t started = 0;      // the test the runner started, when it was the wrong one
    uint32_t given = 0;        // and the one it was given
};

// Writes "PROGRAM: ROM: REASON, stopped" to `err`, for a ROM without the kit's runner.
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

// The test ROM's line protocol on a runner's pipe: the parser turns the runner's bytes into the
// events of events.h and writes nothing itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "events.h"

// The parser of one runner's output. It owns the bytes it hands out in events.
struct Parser {
    uint32_t runner;  // the index every event carries
    bool no_color;    // every line loses its SGR sequences before it is read (NO_COLOR)

    char *input;            // pipe bytes: the poll loop reads into its free end
    size_t input_size;      // bytes held and not yet parsed
    size_t input_scanned;   // bytes of the held incomplete line already searched for a line feed
    size_t input_capacity;  // starts at the capacity given to init_parser

    char *held;  // emulator output held back for the current test
    size_t held_size;
    size_t held_capacity;

    // The executor was asked for its lines on the share and the tests' costs (ROMTEST_COSTS):
    // "romtest: share N" and "romtest: cycles N", which are read, never shown.
    bool reads_costs;
    bool has_cycles;  // the current test's cost came
    uint64_t cycles;

    char test_name[name_capacity];  // the current test, or waiting_name
    char position[name_capacity];   // the last L line's position, empty until one came
    bool has_position;              // it came since the last result: the current test's
};

// A parser between tests with empty buffers of capacity bytes each. A failed allocation is fatal.
void init_parser(Parser &parser, uint32_t runner, bool no_color, size_t capacity);

// Frees the parser's buffers.
void free_parser(Parser &parser);

// Parses the complete lines in parser.input and reports them to listener: runs of plain lines,
// held-back emulator output, test names and positions, results. Leaves the incomplete last line
// at the start of input, with room for at least one more byte. Too long a test name or position,
// or a failed allocation, ends the run early.
void handle_read(Parser &parser, RunListener &listener);

// The runner's process ended with wait_status: reports runner_ended with the test it was in, what
// it still held and its last line, which lacked a line feed, given the one it lacked.
void end_output(Parser &parser, int wait_status, RunListener &listener);

// The run ends early while the runner's process still runs: reports runner_interrupted.
void interrupt_output(const Parser &parser, RunListener &listener);

#pragma once

// The schedule of a ROM on the kit's runner, which the executor owns: the tests of this
// runner's share, the one the ROM runs, where that test stands, and what comes of it.
//
// Each test runs in a boot of its own, so that nothing one test does to memory, the stack or
// the hardware reaches another, and each starts from the same machine state on every run and
// at every runner count, which makes its cost in cycles exact. Its phases:
//
//   before_runner --runner--> runner_told --test--> in_test --done--> result_given
//        \______________________\___________________\__ a failure ____/
//
// The runner's marker asks for the test, and the executor answers by writing its index into
// the ROM (Response::tell_next); the test marker starts it, with that index; the done marker
// ends it, with the outcome of the markers it sent on the way. Anything else ends the test as
// a failure that says why: a marker out of its place, a line of the protocol, which only the
// executor writes, a crash, a restart, an exit or a hang. Then the next test of the share
// boots, until none is left: exited.

#include "selection.h"
#include "stop.h"
#include "test_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Phase { before_runner, runner_told, in_test, result_given, exited };

// What a test told the executor in its markers, as they came.
struct TestMarks {
    bool known_failing = false;
    bool failed = false;  // a check failed; nothing afterwards undoes it
    char verdict = 0;     // 'T' to do or 'A' an assumption failed, the last one sent
    bool has_budget = false;
    uint64_t budget = 0;  // its own, in place of the run's
};

// Where the test of this boot stands.
struct TestInProgress {
    Phase phase = Phase::before_runner;
    bool booted = false;  // the start code's marker came
    TestMarks marks;
    uint64_t started_at = 0;  // the machine's cycle count at the test marker
    uint64_t cost = 0;        // cycles from the test marker to the test's end; 0 when it never started
    StopDetails failure;      // how it failed, when the executor saw it fail: failure.stop is not none
};

struct Schedule {
    std::vector<uint32_t> share;  // table indices of this runner's tests, in ROM order
    size_t position = 0;          // share[position] is the test of this boot
    TestInProgress test;
    uint64_t budget = 0;      // SWARMRUN_BUDGET: 0 for none
    bool failed_any = false;  // a test of the share failed: the exit status is 1
};

// Starts the schedule at the first test of `share`, or exited when it is empty.
void start_schedule(Schedule &schedule, std::vector<uint32_t> share, uint64_t budget);

// The table index of the test that the ROM runs.
uint32_t current_test(const Schedule &schedule);

enum class Response {
    noted,      // nothing more to do
    tell_next,  // write current_test into the runner's mailbox before the ROM goes on
    stop,       // the test ended: take the CPU out of the ROM now
};

// A marker of the ROM (a debug message at the level no filter shows), at `cycles`.
Response note_marker(Schedule &schedule, std::string_view text, uint64_t cycles);

// One line of the ROM's debug output, which the executor prints unless the schedule stops.
Response note_line(Schedule &schedule, std::string_view line, uint64_t cycles);

// The CPU stopped the test for `failure` (a crash, a restart, a hang), at `cycles`.
void note_stop(Schedule &schedule, const StopDetails &failure, uint64_t cycles);

// How the test that ended is reported: a line that says what happened, for a failure that the
// executor saw (empty otherwise), and the result line, such as ":PPASS" or ":FFAIL: hung".
struct TestEnd {
    std::string what_happened;
    std::string result;
    bool failed;  // counts as a failure: F, not K
};
TestEnd describe_end(const Schedule &schedule);

// On to the next test of the share, or exited.
void next_test(Schedule &schedule);

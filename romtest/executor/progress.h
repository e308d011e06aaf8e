#pragma once

// What the executor reads of a test ROM's progress in its debug output. A result line
// (":P", ":F", ":K", ":T", ":U" or ":A") shows that the ROM is still moving. Markers are
// lines sent at debug level 7, which the library passes on as level 0: no log filter
// ever shows them. The kit's start code sends "start" when it runs and "exit" before it
// parks in its halt loop, which makes that loop the end of the run. The kit's test
// runner sends "resume ADDRESS" when it starts (ADDRESS holds its resume point), "test
// INDEX" before each test (its index in the runner's share), and "known failing" when a
// test is marked so.
//
// Once the runner has sent "resume", the ROM is in a test from that test's marker to
// the next test's or the exit, and whatever stops the ROM in that time is the test's
// failure. Its result is therefore held back until then: a misbehaviour after it still
// turns the test into a failure, and a test is never counted twice.

#include "stop.h"

#include <cstdint>
#include <string>
#include <string_view>

// What becomes of one message of the ROM's debug output.
enum class LineFate {
    shown,     // printed as it comes, when the log filter passes it
    held,      // the test's result: printed when the test's successor starts or the run ends
    released,  // a marker that releases the held result
    stopping,  // the ROM misbehaved (Progress::stop says how): the CPU must stop at once
};

struct TestInProgress {
    uint32_t index = 0;          // in the runner's share
    std::string result;          // its first result line, empty before it
    bool known_failing = false;  // marked so
};

struct Progress {
    bool result_seen = false;  // since the caller last cleared it
    bool exit_marked = false;
    int starts = 0;               // start markers since the executor started or restarted the ROM
    bool runner_started = false;  // its "resume" marker since then
    uint32_t resume_point = 0;    // where the runner reads its resume point; 0 when it has none
    bool in_test = false;         // TestInProgress is the test the ROM is in
    TestInProgress test;
    uint32_t next_test = 0;     // the share's index of the test that starts next
    uint32_t failures = 0;      // the share's failed tests so far, for the runner's exit status
    Stop stop = Stop::none;     // why the ROM must stop, from its output
    std::string second_result;  // the result line that made a stop a second result
    uint32_t lost_at = 0;       // the index that made a stop the runner's lost place
};

// Notes one message of the ROM's debug output, as the library logs it.
LineFate note_debug_message(Progress &progress, int level, std::string_view text);

// The text of a result line after its code.
std::string_view result_text(std::string_view line);

// Starts over for a ROM that the executor restarted after the test in progress.
void note_restart(Progress &progress);

// The JUnit XML report of a run (SWARMRUN_JUNIT): one test case per result, and one per test
// that a dying runner or an interrupted run left unfinished. Each case is turned into XML as
// it arrives, so the report keeps no copy of the runners' text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "buffers.h"
#include "clock.h"
#include "sha256.h"
#include "shard.h"

// What is kept of one result, or of one unfinished test (code 0).
struct TestRecord {
    const char *name;           // the test's name as its result line shows it
    const char *filename_line;  // the test's position, "file:line"; empty when it reported none
    char code;                  // the result code: P F K T A U; 0 for an unfinished test
    Slice payload;              // the result's text without its line feed, or why the test did not finish
    Slice output;               // the held-back output, as printed
    bool has_cycles = false;    // the executor told the test's cost
    uint64_t cycles = 0;        // in cycles of the emulated CPU
};

struct TestPosition {
    Slice file;
    Slice line;  // empty when there is none
};

// A "file:line" position split at its last colon, when digits follow it. Otherwise the whole
// position is the file, and an empty one gives the ROM's name; there is no line then.
TestPosition split_filename_line(const char *filename_line, const char *rom);

// What a merge of shards checks besides the runner count: that they ran one ROM and one
// selection of its tests.
struct RunIdentity {
    char rom_sha256[sha256_hex_size + 1];  // of the ROM file's bytes
    const char *tests;                     // TESTS as make passes it, the ROM's build-time prefix
    const char *run_tests;                 // SWARMRUN_TESTS
};

struct Report {
    bool enabled;      // only then does report_case keep anything
    const char *rom;   // swarmrun's ROM argument: the suite's name
    uint32_t runners;  // the runner count of this process, the same in every shard
    Shard shard;
    RunIdentity identity;
    time_t started;               // wall time, for the suite's timestamp
    int64_t started_nanoseconds;  // monotonic
    TextBuffer cases;             // the <testcase> elements so far
    int32_t tests, failures, errors, skipped;
};

// Starts the report of a run.
void begin_report(Report &report, const char *rom, uint32_t runners, Shard shard, const RunIdentity &identity,
                  time_t wall_now, int64_t now);

// Keeps the case of a test that took nanoseconds, from its start to its result or to the
// moment it was found unfinished. A test whose cost is known has the properties cycles and
// emulated_ms, the cost at the console's clock, beside its time.
void report_case(Report &report, const TestRecord &record, int64_t nanoseconds);

// The document is its head, the cases as they are kept, and its tail: written one after the
// other, so that the cases, which hold the tests' output, are never copied.

// The head, with the run's time up to now; its properties are the runner count, the shard and
// the identity: runners, shard, rom.sha256, tests and swarmrun.tests.
void compose_report_head(TextBuffer &xml, const Report &report, int64_t now);

constexpr char report_tail[] = "  </testsuite>\n</testsuites>\n";

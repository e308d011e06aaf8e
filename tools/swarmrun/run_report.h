// The JUnit report of this run, when SWARMRUN_JUNIT names a file: the stages feed it as tests
// start and end, and it is written whole after the summary.
#pragma once

#include "report.h"
#include "runner.h"

// Turns the report on when path is set and not empty; every runner's first test starts now.
// rom is swarmrun's ROM argument. From here on a run that ends early, through exit with the
// runners still at work (an ending signal, a reader that went away, a fatal error), still
// writes the report, with the test each runner was in as interrupted.
void start_run_report(const char *path, const char *rom);

// The runner's N line arrived: its test starts now.
void report_test_started(Runner &runner);

// The runner's result line arrived: code and payload (without its line feed) as the ROM sent
// them, output the held-back output as printed. The runner's next test starts now.
void report_test_result(Runner &runner, char code, Slice payload, Slice output);

// The runner ended while in a test, as the line ending tells: the test is kept as an error, with
// the held-back output and the last line without a line feed, as printed.
void report_runner_ended(const Runner &runner, const char *ending, Slice last_line);

// Writes the report of a completed run, if any. Returns exit_status, raised to 2 when the
// report could not be written.
int finish_run_report(int exit_status);

// A run in progress: its runners' processes and parsers, and the consumers of what the parsers
// report. main owns it and hands it to each stage.
#pragma once

#include "console.h"
#include "events.h"
#include "process.h"
#include "protocol.h"
#include "run_report.h"
#include "runner_stderr.h"
#include "settings.h"
#include "signals.h"
#include "tallies.h"

struct Run {
    explicit Run(const Settings &settings) : nrunners(settings.nrunners), console(settings), report(settings)
    {
    }
    // Frees what the run allocated.
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    uint32_t nrunners;                   // the records of each runner below
    RunnerProcess *processes = nullptr;  // nrunners records each, once prepared
    Parser *parsers = nullptr;
    StderrLines *stderr_lines = nullptr;  // read in terminal mode only
    Console console;
    Tallies tallies;
    RunReport report;
    // The console, the tallies, then the report when it is on: the order their work went in when
    // one function did it all.
    Subscribers listeners;
};

// Allocates the runners' records, every runner between tests, and subscribes the console and the
// tallies; draws the first status lines in terminal mode and flushes standard output, so that no
// child inherits pending output.
void prepare_run(Run &run, const Settings &settings);

// Turns the report on and subscribes it when SWARMRUN_JUNIT asks for one.
void start_run_report(Run &run);

// The run ends early: the test of every runner not yet reaped is reported as interrupted. A fatal
// error on the way only stops this step.
void report_run_ended(Run &run, const Settings &settings);

// Writes the report, if any, once the runners have ended; returns exit_status, raised to 2 when
// the report could not be written.
int finish_run_report(Run &run, int exit_status, const Signals &signals);

#include "run.h"

#include <cstdlib>

#include "fatal.h"
#include "output.h"

template <typename Record> static Record *allocate_records(uint32_t count)
{
    Record *records = static_cast<Record *>(calloc(count, sizeof(Record)));
    if (!records && count > 0)
        die("calloc runners failed");
    return records;
}

void prepare_run(Run &run, const Settings &settings)
{
    run.processes = allocate_records<RunnerProcess>(settings.nrunners);
    run.parsers = allocate_records<Parser>(settings.nrunners);
    run.stderr_lines = allocate_records<StderrLines>(settings.nrunners);
    run.tallies.runners = allocate_records<RunnerTallies>(settings.nrunners);
    for (uint32_t i = 0; i < settings.nrunners; i++) {
        init_parser(run.parsers[i], i, settings.no_color, initial_buffer_capacity);
        run.stderr_lines[i].runner = i;
        run.stderr_lines[i].no_color = settings.no_color;
    }
    run.listeners.subscribe(run.console);
    run.listeners.subscribe(run.tallies);
    if (settings.terminal_mode)
        run.console.draw_status(run.processes);
    flush_output();
}

Run::~Run()
{
    free(processes);
    if (parsers)
        for (uint32_t i = 0; i < nrunners; i++)
            free_parser(parsers[i]);
    free(parsers);
    if (stderr_lines)
        for (uint32_t i = 0; i < nrunners; i++)
            free(stderr_lines[i].input);
    free(stderr_lines);
    free(tallies.runners);
}

void start_run_report(Run &run)
{
    if (run.report.start())
        run.listeners.subscribe(run.report);
}

void report_run_ended(Run &run, const Settings &settings)
{
    try {
        // Runners already reaped had their end reported then.
        for (uint32_t i = 0; i < settings.nrunners; i++)
            if (run.processes[i].pid > 0)
                interrupt_output(run.parsers[i], run.listeners);
    } catch (const RunEnded &) {
        // The runners still have to end and their copies to go.
    }
}

int finish_run_report(Run &run, int exit_status, const Signals &signals)
{
    try {
        return run.report.finish(exit_status, signals);
    } catch (const RunEnded &) {
        return run_ended_status;
    }
}

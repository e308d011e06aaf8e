/*
 * Builds a run, connects its consumers to the events, and closes it down. prepare_run must come
 * before events are reported, since it allocates the runners and makes the subscriptions. When the
 * run ends early, report_run_ended passes each unfinished test to those consumers, and
 * finish_run_report then writes what the report gathered. Both catch RunEnded, so that the caller
 * can go on with its clean-up.
 */
#include "run.h"

#include <cstdlib>

#include "fatal.h"
#include "output.h"

Run::Run(const Settings &settings, const LoadedRom &rom)
    : nrunners(settings.nrunners), console(settings), status_display(settings),
      summary(settings, rom.symbol_table), report(settings, rom.image),
      events(rom.symbol_table, settings.no_color)
{
}

Run::~Run()
{
    // Null when the run ended before prepare_run allocated the records.
    if (!runners)
        return;
    for (uint32_t i = 0; i < nrunners; i++) {
        free_parser(runners[i].parser);
        free(runners[i].stderr_lines.input);
    }
    free(runners);
}

void prepare_run(Run &run, const Settings &settings)
{
    // Zeroed records have pid 0, which report_run_ended takes as no process to report.
    run.runners = static_cast<Runner *>(calloc(settings.nrunners, sizeof(Runner)));
    // calloc may return null for a count of 0, which is no failure.
    if (!run.runners && settings.nrunners > 0)
        die("calloc runners failed");
    for (uint32_t i = 0; i < settings.nrunners; i++) {
        Runner &runner = run.runners[i];
        init_parser(runner.parser, i, settings.no_color, initial_buffer_capacity);
        runner.parser.reads_costs = settings.wants_costs;
        runner.stderr_lines.runner = i;
        runner.stderr_lines.no_color = settings.no_color;
    }
    // Subscribed before run_started is sent, so that each consumer receives it.
    run.events.subscribe(run.console);
    if (settings.terminal_mode)
        run.events.subscribe(run.status_display);
    run.events.subscribe(run.summary);
    run.events.subscribe(run.exit_status);
    if (wants_report(settings))
        run.events.subscribe(run.report);
    run.events.run_started();
    flush_output();
}

void report_run_ended(Run &run)
{
    try {
        // Runners already reaped had their end reported then.
        for (uint32_t i = 0; i < run.nrunners; i++)
            if (run.runners[i].process.pid > 0)
                interrupt_output(run.runners[i].parser, run.events);
    } catch (const RunEnded &) {
        // The runners still have to end and their copies to go.
    }
}

int finish_run_report(Run &run, int exit_status, const Signals &signals)
{
    try {
        return run.report.finish(exit_status, signals);
    } catch (const RunEnded &) {
        // Replaces the exit status of the tests, as the fatal error outranks it.
        return run_ended_status;
    }
}

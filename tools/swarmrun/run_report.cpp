#include "run_report.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "state.h"
#include "whole_file.h"

static Report report;
static const char *report_path;

// Composes and writes the report once; returns whether it was written.
static bool write_report()
{
    if (!report.enabled)
        return true;
    // Written once: a fatal error while writing must not start it again at exit.
    report.enabled = false;
    TextBuffer xml = {};
    compose_report(xml, report, monotonic_nanoseconds());
    bool written = write_whole_file(report_path, xml.data, xml.size);
    free(xml.data);
    return written;
}

static bool in_test(const Runner &runner)
{
    return strcmp(runner.test_name, waiting_name) != 0;
}

// A test that did not end with a result: why is the error's message.
static void report_unfinished(const Runner &runner, const char *why, Slice output, int64_t now)
{
    const char *position = runner.test_has_position ? runner.filename_line : "";
    report_case(report, {runner.test_name, position, 0, {why, strlen(why)}, output},
                now - runner.test_started);
}

// The run ends before its summary. Runners already reaped had their end reported then.
static void write_report_at_exit()
{
    if (!report.enabled)
        return;
    int64_t now = monotonic_nanoseconds();
    for (uint32_t i = 0; i < nrunners; i++)
        if (runners[i].pid > 0 && in_test(runners[i]))
            report_unfinished(runners[i], "interrupted",
                              {runners[i].output_buffer, runners[i].output_buffer_size}, now);
    write_report();
}

void start_run_report(const char *path, const char *rom)
{
    if (!path || path[0] == '\0')
        return;
    report_path = path;
    int64_t now = monotonic_nanoseconds();
    begin_report(report, rom, nrunners, shard, time(nullptr), now);
    for (uint32_t i = 0; i < nrunners; i++)
        runners[i].test_started = now;
    atexit(write_report_at_exit);
}

void report_test_started(Runner &runner)
{
    if (report.enabled)
        runner.test_started = monotonic_nanoseconds();
}

void report_test_result(Runner &runner, char code, Slice payload, Slice output)
{
    if (!report.enabled)
        return;
    int64_t now = monotonic_nanoseconds();
    // The summary lists a test under the runner's last position; the report only under its own.
    const char *position = runner.test_has_position ? runner.filename_line : "";
    report_case(report, {runner.test_name, position, code, payload, output}, now - runner.test_started);
    runner.test_started = now;
}

void report_runner_ended(const Runner &runner, const char *ending, Slice last_line)
{
    if (!report.enabled || !in_test(runner))
        return;
    TextBuffer output = {};
    append(output, runner.output_buffer, runner.output_buffer_size);
    append(output, last_line.data, last_line.size);
    report_unfinished(runner, ending, {output.data, output.size}, monotonic_nanoseconds());
    free(output.data);
}

int finish_run_report(int exit_status)
{
    return write_report() ? exit_status : std::max(exit_status, 2);
}

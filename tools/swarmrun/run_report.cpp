#include "run_report.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "state.h"
#include "whole_file.h"

static Report report;
static const char *report_path;

void start_run_report(const char *path, const char *rom)
{
    if (!path || path[0] == '\0')
        return;
    report_path = path;
    int64_t now = monotonic_nanoseconds();
    begin_report(report, rom, nrunners, shard, time(nullptr), now);
    for (uint32_t i = 0; i < nrunners; i++)
        runners[i].test_started = now;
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

int finish_run_report(int exit_status)
{
    if (!report.enabled)
        return exit_status;
    TextBuffer xml = {};
    compose_report(xml, report, monotonic_nanoseconds());
    bool written = write_whole_file(report_path, xml.data, xml.size);
    free(xml.data);
    return written ? exit_status : std::max(exit_status, 2);
}

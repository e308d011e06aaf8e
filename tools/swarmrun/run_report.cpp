/*
 * Turns the run's events into report cases and writes the finished document. run_started enables
 * the report and sets every runner's start time; each result or unfinished end then adds one case,
 * timed from that runner's entry in test_started_. finish composes the head last, when the totals
 * are known, and writes head, cases and tail as one file.
 */
#include "run_report.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "runner_ending.h"
#include "sha256.h"
#include "whole_file.h"

namespace {

const char *variable_or_empty(const char *name)
{
    const char *value = getenv(name);
    return value ? value : "";
}

// The hash is taken only for a report: a run without one does no work for it.
RunIdentity identify_run(const RomImage &rom)
{
    RunIdentity identity = {};
    sha256_hex(rom.data, rom.size, identity.rom_sha256);
    identity.tests = variable_or_empty("TESTS");
    identity.run_tests = variable_or_empty("SWARMRUN_TESTS");
    return identity;
}

}  // namespace

bool wants_report(const Settings &settings)
{
    return settings.junit_path && settings.junit_path[0] != '\0';
}

RunReport::~RunReport()
{
    free(output_.data);
    free(report_.cases.data);
}

void RunReport::run_started()
{
    int64_t now = monotonic_nanoseconds();
    begin_report(report_, settings_.rom, settings_.nrunners, settings_.shard, identify_run(rom_),
                 time(nullptr), now);
    // Gives each runner a start time even before its first test is named.
    std::fill(std::begin(test_started_), std::end(test_started_), now);
}

void RunReport::test_named(uint32_t runner, const char *)
{
    // Overrides the start set by the previous result, so that time spent between two tests is not
    // charged to the second.
    test_started_[runner] = monotonic_nanoseconds();
}

// The payload must still end in its line feed: the last byte is dropped unread.
void RunReport::test_result(const TestResult &result)
{
    int64_t now = monotonic_nanoseconds();
    // The payload as the ROM sent it, without its line feed. The summary lists a test under the
    // runner's last position; the report only under its own.
    Slice payload = {result.payload.data, result.payload.size - 1};
    report_case(report_,
                {result.test_name, result.position, result.code, payload, result.held, result.has_cycles,
                 result.cycles},
                now - test_started_[result.runner]);
    // The same reading ends this test and starts the next, so no time is lost between them.
    test_started_[result.runner] = now;
}

// Code 0 marks a test without a result, which the report counts as an error.
void RunReport::record_unfinished(const RunnerState &state, const char *why, Slice output)
{
    report_case(report_, {state.test_name, state.position, 0, {why, strlen(why)}, output},
                monotonic_nanoseconds() - test_started_[state.runner]);
}

void RunReport::runner_ended(const RunnerState &state, int wait_status, Slice last_line)
{
    char ending[ending_line_capacity];
    // The in_test check is needed as well: format_runner_ending also has a line for a runner
    // killed between tests, which has no test to record.
    if (!in_test(state.test_name) ||
        !format_runner_ending(ending, global_runner(settings_.shard, settings_.nrunners, state.runner),
                              state.test_name, wait_status))
        return;
    // Only the size is reset, so the allocation is reused from one runner's end to the next.
    output_.size = 0;
    append(output_, state.held.data, state.held.size);
    append(output_, last_line.data, last_line.size);
    record_unfinished(state, ending, {output_.data, output_.size});
}

void RunReport::runner_interrupted(const RunnerState &state)
{
    if (in_test(state.test_name))
        record_unfinished(state, "interrupted", state.held);
}

int RunReport::finish(int exit_status, const Signals &signals)
{
    // Still false when run_started never reached this listener, as when no report is wanted.
    if (!report_.enabled)
        return exit_status;
    // Written once: a fatal error while writing must not start it again as the run ends.
    report_.enabled = false;
    TextBuffer head = {};
    compose_report_head(head, report_, monotonic_nanoseconds());
    const Slice document[] = {
        {head.data, head.size}, {report_.cases.data, report_.cases.size}, {report_tail, strlen(report_tail)}};
    bool written = write_whole_file(settings_.junit_path, document, std::size(document), signals);
    free(head.data);
    // A failed write turns 0 or 1 into 2, while a higher status such as 137 is kept.
    return written ? exit_status : std::max(exit_status, 2);
}

/*
 * Judges each test of a share from what the ROM sends while it runs. After start_schedule,
 * note_marker, note_line and note_stop move the current test through its phases, and the first two
 * answer with what the caller must do next. The first event that ends a test settles it; later
 * ones are ignored until next_test. next_test adds the outcome to failed_any, clears the test's
 * state and moves on, so a caller that wants the outcome itself calls describe_end before it.
 */
#include "schedule.h"

#include "runner_contract.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace {

// The codes of the line protocol: a line of the ROM that begins with a colon and one of them
// would be read as the executor's own.
bool is_protocol_line(std::string_view line)
{
    return line.size() >= 2 && line[0] == ':' && std::memchr("NLPFKTUA", line[1], 8) != nullptr;
}

bool parse_number(std::string_view digits, uint64_t &value, int base = 10)
{
    // The whole text must be the number: "12x" is refused, although value then holds 12.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

bool is_over(const Phase phase)
{
    // A schedule with no test left is also in the exited phase, so its events never reach
    // current_test, which needs a valid position.
    return phase == Phase::result_given || phase == Phase::exited;
}

// The test ends; its cost counts from its start, when it started.
Response end_test(TestInProgress &test, uint64_t cycles)
{
    // Runs before the phase changes, as the phase tells whether started_at was set. Started at
    // cycle 1000 and done at 5000, the test costs 4000.
    if (test.phase == Phase::in_test)
        test.cost = cycles - test.started_at;
    test.phase = Phase::result_given;
    return Response::stop;
}

Response fail(TestInProgress &test, Stop stop, std::string_view text, uint64_t cycles)
{
    test.failure.stop = stop;
    test.failure.text = text;
    return end_test(test, cycles);
}

// A marker that a test sends through the kit's checks; false for any other text.
bool note_mark(TestMarks &marks, std::string_view text)
{
    // A failed check is never taken back, while a later verdict replaces an earlier one.
    if (text == MARK_KNOWN_FAILING)
        marks.known_failing = true;
    else if (text == MARK_FAILED)
        marks.failed = true;
    else if (text == MARK_TO_DO)
        marks.verdict = 'T';
    else if (text == MARK_ASSUMPTION_FAILED)
        marks.verdict = 'A';
    else if (text.starts_with(MARK_BUDGET) &&
             parse_number(text.substr(std::strlen(MARK_BUDGET)), marks.budget, 16))
        marks.has_budget = true;
    else
        return false;
    return true;
}

// The outcome of a test that returned, from its markers: a failed check wins over a verdict,
// and a test marked known failing that failed counts as known. Over its budget, a test that
// passed has failed.
std::string outcome_line(const TestInProgress &test, uint64_t run_budget)
{
    const TestMarks &marks = test.marks;
    // The test's own budget replaces the run's even when it is 0, which means no limit.
    uint64_t budget = marks.has_budget ? marks.budget : run_budget;
    if (marks.failed)
        return marks.known_failing ? ":KKNOWN_FAILING" : ":FFAIL";
    if (marks.verdict == 'T')
        return ":TTO_DO";
    if (marks.verdict == 'A')
        return ":AASSUMPTIONS_FAILED";
    // Only more than the budget fails: with a budget of 1000, a cost of 1000 passes and 1001 does
    // not.
    if (budget != 0 && test.cost > budget) {
        std::string over =
            std::to_string(test.cost) + " cycles, over the budget of " + std::to_string(budget);
        return (marks.known_failing ? ":KKNOWN_FAILING: " : ":FFAIL: ") + over;
    }
    return marks.known_failing ? ":UKNOWN_FAILING, but PASSED" : ":PPASS";
}

}  // namespace

void start_schedule(Schedule &schedule, std::vector<uint32_t> share, uint64_t budget)
{
    schedule = {};
    schedule.share = std::move(share);
    schedule.budget = budget;
    schedule.test.phase = schedule.share.empty() ? Phase::exited : Phase::before_runner;
}

uint32_t current_test(const Schedule &schedule)
{
    return schedule.share[schedule.position];
}

// Every transition of a test's phase is here, but for the stops the CPU sees (note_stop).
Response note_marker(Schedule &schedule, std::string_view text, uint64_t cycles)
{
    TestInProgress &test = schedule.test;
    if (is_over(test.phase))
        return Response::noted;
    if (text == MARK_START) {
        // Each test begins with fresh state, so one start marker is expected per test.
        if (test.booted)
            return fail(test, Stop::start_code, text, cycles);
        test.booted = true;
        return Response::noted;
    }
    if (text == MARK_EXIT)
        return fail(test, Stop::exit_in_test, text, cycles);
    if (text == MARK_RUNNER) {
        if (test.phase != Phase::before_runner)
            return fail(test, Stop::runner_again, text, cycles);
        // The caller answers tell_next by giving the runner the current test's index; the test
        // marker below must then repeat it.
        test.phase = Phase::runner_told;
        return Response::tell_next;
    }
    if (text.starts_with(MARK_TEST)) {
        if (test.phase != Phase::runner_told)
            return fail(test, Stop::marker_out_of_place, text, cycles);
        uint64_t index = 0;
        // With a share of 4 and 7, the first test must announce 4; "test 7" fails with started 7
        // and given 4.
        if (!parse_number(text.substr(std::strlen(MARK_TEST)), index) || index != current_test(schedule)) {
            test.failure.started = static_cast<uint32_t>(index);
            test.failure.given = current_test(schedule);
            return fail(test, Stop::wrong_test, text, cycles);
        }
        test.phase = Phase::in_test;
        test.started_at = cycles;
        return Response::noted;
    }
    if (text == MARK_DONE)
        return test.phase == Phase::in_test ? end_test(test, cycles)
                                            : fail(test, Stop::marker_out_of_place, text, cycles);
    // Marks are noted in a copy and kept only for a recognised marker inside the test. A "known
    // failing" sent too early thus cannot excuse the failure it causes, and a malformed budget
    // leaves no trace.
    TestMarks marks = test.marks;
    if (note_mark(marks, text)) {
        if (test.phase != Phase::in_test)
            return fail(test, Stop::marker_out_of_place, text, cycles);
        test.marks = marks;
    }
    return Response::noted;
}

Response note_line(Schedule &schedule, std::string_view line, uint64_t cycles)
{
    // Such a line fails the test in any phase before its end, even before the runner has started.
    if (is_over(schedule.test.phase) || !is_protocol_line(line))
        return Response::noted;
    return fail(schedule.test, Stop::protocol_line, line, cycles);
}

void note_stop(Schedule &schedule, const StopDetails &failure, uint64_t cycles)
{
    if (is_over(schedule.test.phase))
        return;
    schedule.test.failure = failure;
    end_test(schedule.test, cycles);
}

TestEnd describe_end(const Schedule &schedule)
{
    const TestInProgress &test = schedule.test;
    // A recorded stop wins over the markers. The phase is not looked at, so the test must have
    // ended before this is called. A known failing test that was stopped does not count as failed.
    if (test.failure.stop != Stop::none) {
        FailedTest failed = describe_failed_test(test.failure, test.marks.known_failing);
        return {failed.what_happened, failed.result, !test.marks.known_failing};
    }
    std::string result = outcome_line(test, schedule.budget);
    // Only ":F" counts as failed: a known failing test that passed, ":U", does not.
    return {{}, result, result.starts_with(":F")};
}

void next_test(Schedule &schedule)
{
    // Must come before the test's state is cleared below, since the outcome is worked out from it.
    schedule.failed_any |= describe_end(schedule).failed;
    ++schedule.position;
    schedule.test = {};
    schedule.test.phase = schedule.position < schedule.share.size() ? Phase::before_runner : Phase::exited;
}

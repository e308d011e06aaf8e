/*
 * Plays boots to the schedule with no CPU and no ROM behind it. A test writes a boot as a list of
 * events; boot() starts a fresh schedule, feeds it the events in order, checks each answer to a
 * marker or a line, and returns the report of describe_end to compare. The event helpers carry the
 * answer that a well-behaved boot gets, so a case spells out an answer only where the ROM
 * misbehaves. Event lists follow the order the schedule asks for: start code, runner, test marker,
 * then the end. The last test calls the schedule directly, since it needs next_test to go through
 * several boots.
 */
#include "schedule.h"

#include "runner_contract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What reaches the schedule in one boot: a marker, a line of the ROM's output or a stop that
// the CPU saw, each at a cycle count, and what the schedule answers.
struct Event {
    // Picks the function that boot() calls, and with it the fields that count: a cpu_stop has no
    // text, and a marker or a line leaves `stop` at none.
    enum Kind { marker, line, cpu_stop } kind;
    std::string text;  // the marker or the line
    uint64_t cycles;
    // Compared for a marker and a line only, as note_stop returns nothing.
    Response response;
    Stop stop = Stop::none;  // for a cpu_stop
};

// The default answer is `noted`, so a marker written without one also asserts that the boot goes
// on after it.
Event marker(std::string text, uint64_t cycles = 0, Response response = Response::noted)
{
    return {Event::marker, std::move(text), cycles, response};
}

// A line comes at cycle 0: no case that sends one looks at the cost or sets a budget.
Event line(std::string text, Response response = Response::noted)
{
    return {Event::line, std::move(text), 0, response};
}

// The answer here only fills the field, because boot() has none to compare for a stop.
Event crash(Stop stop, uint64_t cycles)
{
    return {Event::cpu_stop, "", cycles, Response::stop, stop};
}

// The two markers that come before any test. The runner's must be answered with tell_next, or the
// ROM would go on without the index of its test.
const Event start = marker(MARK_START);
const Event runner = marker(MARK_RUNNER, 0, Response::tell_next);

// The marker's text is MARK_TEST with the index in decimal after it. Starting at 1000 rather than
// 0 means that a cost taken from the end's count alone would come out wrong.
Event test(uint32_t index, uint64_t cycles = 1000)
{
    return marker(MARK_TEST + std::to_string(index), cycles);
}

// The cycle count has no default since the cost of the test is measured up to here. The answer is
// `stop`, as the test has ended.
Event done(uint64_t cycles)
{
    return marker(MARK_DONE, cycles, Response::stop);
}

// Runs one boot of the share's first test (table index 7) through `events`.
TestEnd boot(const std::vector<Event> &events, uint64_t budget = 0, Schedule *out = nullptr)
{
    Schedule schedule;
    // Two tests, so that 9 is a real test of this share and still the wrong one for this boot,
    // which is for 7.
    start_schedule(schedule, {7, 9}, budget);
    for (size_t i = 0; i < events.size(); ++i) {
        const Event &event = events[i];
        SCOPED_TRACE("event " + std::to_string(i) + ": " + event.text);
        switch (event.kind) {
        case Event::marker:
            EXPECT_EQ(note_marker(schedule, event.text, event.cycles), event.response);
            break;
        case Event::line:
            EXPECT_EQ(note_line(schedule, event.text, event.cycles), event.response);
            break;
        case Event::cpu_stop: {
            StopDetails details;
            details.stop = event.stop;
            // Any address will do: the cases that crash check the cost or the result line, and
            // neither contains it.
            details.address = 0x8000100;
            note_stop(schedule, details, event.cycles);
            break;
        }
        }
    }
    // Each list of events must end its test, by the done marker, by an answer of `stop` or by a
    // stop of the CPU. A list that leaves the test running fails here.
    EXPECT_EQ(schedule.test.phase, Phase::result_given);
    // The copy is for tests that look past the report, such as at the cost.
    if (out != nullptr)
        *out = schedule;
    return describe_end(schedule);
}

// Each case sends its marks between the test marker and done, all expected as `noted`, so none of
// them may end the boot early. Known failing and a failed check give the same result in either
// order, while of two verdicts the later one replaces the earlier. A known failing test that
// passes is reported as U and does not count as a failure.
TEST(Schedule, AReturnedTestsResultComesFromItsMarkers)
{
    const struct {
        const char *name;
        std::vector<std::string> marks;
        const char *result;
        bool failed;
    } cases[] = {
        {"nothing", {}, ":PPASS", false},
        {"a failed check", {MARK_FAILED}, ":FFAIL", true},
        {"known failing, then a failed check", {MARK_KNOWN_FAILING, MARK_FAILED}, ":KKNOWN_FAILING", false},
        {"a failed check, then known failing", {MARK_FAILED, MARK_KNOWN_FAILING}, ":KKNOWN_FAILING", false},
        {"known failing alone", {MARK_KNOWN_FAILING}, ":UKNOWN_FAILING, but PASSED", false},
        {"to do", {MARK_TO_DO}, ":TTO_DO", false},
        {"an assumption", {MARK_ASSUMPTION_FAILED}, ":AASSUMPTIONS_FAILED", false},
        {"a failed check wins over a later verdict", {MARK_FAILED, MARK_TO_DO}, ":FFAIL", true},
        {"the last verdict counts", {MARK_TO_DO, MARK_ASSUMPTION_FAILED}, ":AASSUMPTIONS_FAILED", false},
        {"an unknown marker changes nothing", {"something else"}, ":PPASS", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Event> events = {start, runner, test(7)};
        for (const std::string &mark : c.marks)
            events.push_back(marker(mark));
        events.push_back(done(2000));
        TestEnd end = boot(events);
        // The test came to its own end, so the executor has nothing to tell beyond the result
        // line.
        EXPECT_EQ(end.what_happened, "");
        EXPECT_EQ(end.result, c.result);
        EXPECT_EQ(end.failed, c.failed);
    }
}

// The cost is a difference of two cycle counts, whichever way the test ends: 4200 - 1500 = 2700 at
// the done marker, and 1600 - 1500 = 100 at a crash. The 900 cycles of the last boot are not
// charged, because no test marker came.
TEST(Schedule, ATestCostsTheCyclesFromItsStartToItsEnd)
{
    Schedule schedule;
    boot({start, runner, test(7, 1500), done(4200)}, 0, &schedule);
    EXPECT_EQ(schedule.test.cost, 2700u);
    boot({start, runner, test(7, 1500), crash(Stop::undefined_instruction, 1600)}, 0, &schedule);
    EXPECT_EQ(schedule.test.cost, 100u);
    // The runner failed before the test started: it cost nothing.
    boot({start, crash(Stop::hung, 900)}, 0, &schedule);
    EXPECT_EQ(schedule.test.cost, 0u);
}

// The tests start at cycle 0, so the count at done is the cost. A cost equal to the budget passes:
// 100 of 100 does, 101 does not. The budget marker is in hexadecimal, 1f4 for 500 and 32 for 50,
// so 400 cycles pass under a run's budget of 100, and 60 fail though the run sets none. Going over
// turns a pass into a failure, but leaves a failed check or a to-do as it was.
TEST(Schedule, ATestThatPassedOverItsBudgetFails)
{
    const struct {
        const char *name;
        std::vector<Event> events;
        uint64_t run_budget;
        const char *result;
    } cases[] = {
        {"within the run's budget", {start, runner, test(7, 0), done(100)}, 100, ":PPASS"},
        {"over the run's budget",
         {start, runner, test(7, 0), done(101)},
         100,
         ":FFAIL: 101 cycles, over the budget of 100"},
        {"its own budget replaces the run's",
         {start, runner, test(7, 0), marker(MARK_BUDGET "1f4"), done(400)},
         100,
         ":PPASS"},
        {"over its own budget",
         {start, runner, test(7, 0), marker(MARK_BUDGET "32"), done(60)},
         0,
         ":FFAIL: 60 cycles, over the budget of 50"},
        {"known failing over its budget fails as known",
         {start, runner, test(7, 0), marker(MARK_KNOWN_FAILING), done(60)},
         50,
         ":KKNOWN_FAILING: 60 cycles, over the budget of 50"},
        {"a failure keeps its own result",
         {start, runner, test(7, 0), marker(MARK_FAILED), done(60)},
         50,
         ":FFAIL"},
        {"to do is no verdict on its speed",
         {start, runner, test(7, 0), marker(MARK_TO_DO), done(60)},
         50,
         ":TTO_DO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boot(c.events, c.run_budget).result, c.result);
    }
}

// Whatever the ROM does that the runner does not, the test fails with what happened.
TEST(Schedule, WhatOnlyTheRunnerOrTheExecutorSendsFailsTheTest)
{
    // In each case the last event is the one out of order, and its answer must be `stop`; no done
    // marker follows. The failed and done markers are accepted within a test, so their cases leave
    // test(7) out to send them too early.
    const struct {
        const char *name;
        std::vector<Event> events;
        const char *what_happened;
        const char *result;
    } cases[] = {
        {"a result line",
         {start, runner, test(7), line("hello"), line(":PPASS", Response::stop)},
         "wrote a line of the test protocol itself: :PPASS",
         ":FFAIL: a protocol line of its own"},
        {"a name line",
         {start, runner, test(7), line(":Nother", Response::stop)},
         "wrote a line of the test protocol itself: :Nother",
         ":FFAIL: a protocol line of its own"},
        {"the test marker",
         {start, runner, test(7), marker(MARK_TEST "8", 0, Response::stop)},
         "sent the test runner's marker 'test 8' out of its place",
         ":FFAIL: a marker out of place"},
        {"the runner's marker",
         {start, runner, test(7), marker(MARK_RUNNER, 0, Response::stop)},
         "started the test runner again",
         ":FFAIL: started the test runner again"},
        {"the start code",
         {start, runner, test(7), marker(MARK_START, 0, Response::stop)},
         "restarted the ROM: its start code ran a second time",
         ":FFAIL: restarted the ROM"},
        {"the exit",
         {start, runner, test(7), marker(MARK_EXIT, 0, Response::stop)},
         "ended the run (exit) before its result",
         ":FFAIL: ended the run"},
        {"a check before the test",
         {start, runner, marker(MARK_FAILED, 0, Response::stop)},
         "sent the test runner's marker 'failed' out of its place",
         ":FFAIL: a marker out of place"},
        {"the end before the test",
         {start, runner, marker(MARK_DONE, 0, Response::stop)},
         "sent the test runner's marker 'done' out of its place",
         ":FFAIL: a marker out of place"},
        {"another test than the one given",
         {start, runner, marker(MARK_TEST "9", 0, Response::stop)},
         "the test runner started test 9 of the ROM, not test 7 that it was given",
         ":FFAIL: the test runner started another test"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestEnd end = boot(c.events);
        EXPECT_EQ(end.what_happened, c.what_happened);
        EXPECT_EQ(end.result, c.result);
        // None of these tests was marked known failing, so each one counts, even where it was the
        // runner that started the wrong test.
        EXPECT_TRUE(end.failed);
    }
}

// A colon alone does not make a protocol line: the letter after it counts, its case too, and the
// colon must be the first character. Each of these lines is noted, and the test still passes.
TEST(Schedule, OrdinaryLinesAndTheKitsOwnColonLinesPass)
{
    for (const char *text : {"hello", ":", ":x", ":p", "", " :P"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(boot({start, runner, test(7), line(text), done(10)}).result, ":PPASS");
    }
}

// A test marked known failing counts as known whatever stopped it; nothing it does after a
// failed check makes it pass.
TEST(Schedule, AFailureStaysAFailure)
{
    // The crash alone decides that the test failed, with no failed marker sent; the known failing
    // mark, which came before it, makes that a K that does not count.
    TestEnd end =
        boot({start, runner, test(7), marker(MARK_KNOWN_FAILING), crash(Stop::undefined_instruction, 5)});
    EXPECT_EQ(end.result, ":KKNOWN_FAILING: undefined instruction");
    EXPECT_FALSE(end.failed);
    // Here a check had failed before the hang. The result stays F, and the stop gives the reason.
    end = boot({start, runner, test(7), marker(MARK_FAILED), crash(Stop::hung, 5)});
    EXPECT_EQ(end.result, ":FFAIL: hung");
    EXPECT_TRUE(end.failed);
}

// Follows the executor's loop over a whole share: one boot for each test, then next_test, until
// the phase is exited. Only the middle test, 5, fails, so failed_any has to outlast the pass of
// test 8 after it.
TEST(Schedule, EveryTestOfTheShareRunsOnceInOrder)
{
    Schedule schedule;
    start_schedule(schedule, {3, 5, 8}, 0);
    std::vector<uint32_t> ran;
    bool failed[] = {false, true, false};
    for (int i = 0; schedule.test.phase != Phase::exited; ++i) {
        // Ends the loop if the schedule never exits, and keeps failed[i] within its three
        // elements.
        ASSERT_LT(i, 3);
        ran.push_back(current_test(schedule));
        note_marker(schedule, MARK_START, 0);
        EXPECT_EQ(note_marker(schedule, MARK_RUNNER, 0), Response::tell_next);
        // Sends back the index that the schedule gave, as any other would end the boot as the
        // wrong test.
        note_marker(schedule, MARK_TEST + std::to_string(current_test(schedule)), 0);
        if (failed[i])
            note_marker(schedule, MARK_FAILED, 0);
        note_marker(schedule, MARK_DONE, 0);
        next_test(schedule);
    }
    EXPECT_EQ(ran, (std::vector<uint32_t>{3, 5, 8}));
    EXPECT_TRUE(schedule.failed_any);

    // The schedule is used a second time: an empty share must go straight to exited, with no boot
    // and no current test.
    start_schedule(schedule, {}, 0);
    EXPECT_EQ(schedule.test.phase, Phase::exited);
}

}  // namespace

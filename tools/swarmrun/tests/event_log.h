// A listener for unit tests that notes each event it gets as one line of text, so that a test
// compares what was reported with a table:
//   "run started", "cycle started", "cycle ended", "run finished"
//   "plain R: LINES", "error R: LINES", "held R: LINE", "named R: NAME", "located R: POSITION",
//   "output closed R"
//   "share R: TESTS"
//   "result R: CODE | NAME | POSITION | LAST POSITION | PAYLOAD | HELD", then " | N cycles" when
//   the executor told the test's cost
//   "ended R: WAIT STATUS | NAME | POSITION | LAST POSITION | HELD | LAST LINE"
//   "interrupted R: NAME | POSITION | LAST POSITION | HELD"
// with R the runner and the texts as they came, line feeds included.
#pragma once

#include <string>
#include <vector>

#include "events.h"

class EventLog final : public RunListener {
public:
    std::vector<std::string> events;

    void run_started() override
    {
        events.push_back("run started");
    }
    void plain_output(uint32_t runner, Slice lines) override
    {
        note("plain", runner, {text(lines)});
    }
    void error_output(uint32_t runner, Slice lines) override
    {
        note("error", runner, {text(lines)});
    }
    void output_held(uint32_t runner, Slice line) override
    {
        note("held", runner, {text(line)});
    }
    void share_announced(uint32_t runner, uint64_t tests) override
    {
        note("share", runner, {std::to_string(tests)});
    }
    void test_named(uint32_t runner, const char *name) override
    {
        note("named", runner, {name});
    }
    void test_located(uint32_t runner, const char *position) override
    {
        note("located", runner, {position});
    }
    void test_result(const TestResult &result) override
    {
        std::vector<std::string> fields = {
            std::string(1, result.code), result.test_name,     result.position,
            result.last_position,        text(result.payload), text(result.held)};
        if (result.has_cycles)
            fields.push_back(std::to_string(result.cycles) + " cycles");
        note("result", result.runner, fields);
    }
    void output_closed(uint32_t runner) override
    {
        events.push_back("output closed " + std::to_string(runner));
    }
    void cycle_started() override
    {
        events.push_back("cycle started");
    }
    void cycle_ended() override
    {
        events.push_back("cycle ended");
    }
    void runner_ended(const RunnerState &state, int wait_status, Slice last_line) override
    {
        note("ended", state.runner,
             {std::to_string(wait_status), state.test_name, state.position, state.last_position,
              text(state.held), text(last_line)});
    }
    void runner_interrupted(const RunnerState &state) override
    {
        note("interrupted", state.runner,
             {state.test_name, state.position, state.last_position, text(state.held)});
    }
    void run_finished() override
    {
        events.push_back("run finished");
    }

private:
    static std::string text(Slice slice)
    {
        return std::string(slice.data ? slice.data : "", slice.size);
    }

    void note(const char *event, uint32_t runner, const std::vector<std::string> &fields)
    {
        std::string line = std::string(event) + " " + std::to_string(runner) + ":";
        for (size_t k = 0; k < fields.size(); k++)
            line += (k == 0 ? " " : " | ") + fields[k];
        events.push_back(line);
    }
};

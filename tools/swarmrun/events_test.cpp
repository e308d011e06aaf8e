#include "events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes each event it gets as "<who> <event> <runner>".
class Recorder final : public RunListener {
public:
    Recorder(const char *who, std::vector<std::string> &log) : who_(who), log_(log) {}

    void plain_output(uint32_t runner, Slice) override
    {
        note("plain", runner);
    }
    void error_output(uint32_t runner, Slice) override
    {
        note("error", runner);
    }
    void output_held(uint32_t runner, Slice) override
    {
        note("held", runner);
    }
    void test_named(uint32_t runner, const char *) override
    {
        note("named", runner);
    }
    void test_located(uint32_t runner, const char *) override
    {
        note("located", runner);
    }
    void test_result(const TestResult &result) override
    {
        note("result", result.runner);
    }
    void runner_ended(const RunnerState &state, int, Slice) override
    {
        note("ended", state.runner);
    }
    void runner_interrupted(const RunnerState &state) override
    {
        note("interrupted", state.runner);
    }

private:
    void note(const char *event, uint32_t runner)
    {
        log_.push_back(std::string(who_) + " " + event + " " + std::to_string(runner));
    }

    const char *who_;
    std::vector<std::string> &log_;
};

// Every event reaches every subscriber, in the order they subscribed: the console's output goes
// out before the report records it.
TEST(Subscribers, ForwardEveryEventToEachInTheirOrder)
{
    std::vector<std::string> log;
    Recorder first("first", log), second("second", log);
    Subscribers subscribers;
    subscribers.subscribe(first);
    subscribers.subscribe(second);
    const RunnerState state = {5, waiting_name, "", {nullptr, 0}};
    subscribers.plain_output(0, {"a\n", 2});
    subscribers.error_output(0, {"e\n", 2});
    subscribers.output_held(1, {"b\n", 2});
    subscribers.test_named(2, "t");
    subscribers.test_located(3, "t.c:1");
    subscribers.test_result({4, "t", "t.c:1", 'P', {"ok\n", 3}, {nullptr, 0}});
    subscribers.runner_ended(state, 0, {nullptr, 0});
    subscribers.runner_interrupted(state);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "first plain 0", "second plain 0", "first error 0", "second error 0", "first held 1",
                       "second held 1", "first named 2", "second named 2", "first located 3",
                       "second located 3", "first result 4", "second result 4", "first ended 5",
                       "second ended 5", "first interrupted 5", "second interrupted 5"}));
}

}  // namespace

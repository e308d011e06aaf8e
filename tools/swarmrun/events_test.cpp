#include "events.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "event_log.h"
#include "fatal.h"
#include "ready_results.h"

namespace {

using Events = std::vector<std::string>;

// Reports one of each event.
void report_every_event(RunListener &listener)
{
    const RunnerState state = {5, "t", "t.c:1", "t.c:1", {"h\n", 2}};
    listener.run_started();
    listener.plain_output(0, {"a\n", 2});
    listener.error_output(0, {"e\n", 2});
    listener.output_held(1, {"b\n", 2});
    listener.test_named(2, "t");
    listener.test_located(3, "t.c:1");
    listener.test_result({4, "t", "t.c:1", "t.c:1", 'P', {"ok\n", 3}, {"b\n", 2}});
    listener.output_closed(4);
    listener.cycle_started();
    listener.cycle_ended();
    listener.runner_ended(state, 0, {"last\n", 5});
    listener.runner_interrupted(state);
    listener.run_finished();
}

TEST(Subscribers, ForwardEveryEventToEach)
{
    EventLog alone, first, second;
    report_every_event(alone);
    Subscribers subscribers;
    subscribers.subscribe(first);
    subscribers.subscribe(second);
    report_every_event(subscribers);
    EXPECT_EQ(alone.events.size(), 13u);
    EXPECT_EQ(first.events, alone.events);
    EXPECT_EQ(second.events, alone.events);
}

// Ends the run early at every event, as a consumer whose output is lost does.
class EndsTheRun final : public RunListener {
public:
    void test_result(const TestResult &) override
    {
        end_run_early();
    }
};

// A subscriber that ends the run keeps the event from none of the others, whatever their order:
// the run ends once every subscriber has it.
TEST(Subscribers, AnEarlyEndReachesTheOthersFirst)
{
    EventLog before, after;
    EndsTheRun ending;
    Subscribers subscribers;
    subscribers.subscribe(before);
    subscribers.subscribe(ending);
    subscribers.subscribe(after);
    EXPECT_THROW(subscribers.test_result({0, "t", "", "", 'F', {"no\n", 3}, {"", 0}}), RunEnded);
    const Events result = {"result 0: F | t |  |  | no\n | "};
    EXPECT_EQ(before.events, result);
    EXPECT_EQ(after.events, result);
}

SymbolTable test_rom_symbols()
{
    std::ifstream file(TESTROM_ELF, std::ios::binary);
    static const std::vector<uint8_t> rom{std::istreambuf_iterator<char>(file), {}};
    return build_symbol_table(rom.data(), rom.size());
}

// A result's held output reaches every subscriber ready to show: its addresses named, and
// without colour under NO_COLOR; the rest of the result, and every other event, as it came.
TEST(ReadyResults, HeldOutputIsMadeReadyOnceForEverySubscriber)
{
    const struct {
        bool no_color;
        std::string held, ready;
    } cases[] = {
        {false, "at <0x8000120>\n\e[31mred\e[0m\n", "at <TestFunc+0x20>\n\e[31mred\e[0m\n"},
        {true, "at <0x8000120>\n\e[31mred\e[0m\n", "at <TestFunc+0x20>\nred\n"},
        {false, "unknown <0x1234567>\n", "unknown <0x1234567>\n"},
        {true, "", ""},
    };
    SymbolTable symbols = test_rom_symbols();
    for (const auto &c : cases) {
        EventLog first, second;
        ReadyResults events(symbols, c.no_color);
        events.subscribe(first);
        events.subscribe(second);
        events.output_held(0, {c.held.data(), c.held.size()});
        events.test_result(
            {0, "t", "t.c:1", "t.c:1", 'F', {"<0x8000120>\n", 12}, {c.held.data(), c.held.size()}});
        const Events expected = {"held 0: " + c.held,
                                 "result 0: F | t | t.c:1 | t.c:1 | <0x8000120>\n | " + c.ready};
        EXPECT_EQ(first.events, expected) << c.held;
        EXPECT_EQ(second.events, expected) << c.held;
    }
    free(symbols.symbols);
}

}  // namespace

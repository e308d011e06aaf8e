/*
 * Runs one runner's share of the selected tests, resetting the core for each. While a frame runs,
 * the library's log calls back into the handler, which passes markers and debug lines to the
 * schedule and, by its answer, prints, tells the ROM its next test or halts the CPU. The frame
 * loop learns the outcome from the schedule and the watch, which both sides share.
 */
#include "kit_run.h"

#include "library_log.h"
#include "schedule.h"
#include "selection.h"

#include <cinttypes>
#include <string>

namespace {

// Hands what the ROM logs to the schedule and does what it answers; prints the rest.
class KitRun final : public MessageHandler {
public:
    KitRun(Machine &machine, const TestTable &table, Schedule &schedule)
        : machine_(machine), table_(table), schedule_(schedule)
    {
    }

    void message(int category, mLogLevel level, std::string_view text) override
    {
        LinePrinter &printer = machine_.printer;
        if (category != printer.debug_category) {
            // The return address is read while the message is being handled, when lr still belongs
            // to the code that caused it.
            print_held_message(printer, category, level, std::string(text) + return_address(machine_));
            return;
        }
        uint64_t now = machine_cycles(machine_.core);
        if (level == marker_level) {
            respond(note_marker(schedule_, text, now));
            return;
        }
        // Runs at least once, so an empty message still counts as a line. A line the schedule
        // answers with stop is not printed, nor is the rest of its message.
        do {
            std::string_view line = take_line(text);
            if (note_line(schedule_, line, now) == Response::stop) {
                respond(Response::stop);
                return;
            }
            print_message(printer, category, level, line);
        } while (!text.empty());
    }

private:
    void respond(Response response)
    {
        switch (response) {
        case Response::noted:
            break;
        case Response::tell_next:
            // Read by the runner right after its marker returns, before any test runs.
            machine_.core->busWrite32(machine_.core, table_.next_address, current_test(schedule_));
            break;
        case Response::stop:
            halt_watched_cpu(machine_.watch);
            break;
        }
    }

    Machine &machine_;
    const TestTable &table_;
    Schedule &schedule_;
};

void announce(const Machine &machine, const char *what, uint64_t value)
{
    std::fprintf(machine.printer.out, "romtest: %s %" PRIu64 "\n", what, value);
}

// Boots the machine for the test and runs it until it ends, as a result or a failure.
void run_test(Machine &machine, Schedule &schedule)
{
    // The last test's stop has to be cleared before the reset, so that the new boot is watched
    // from its first branch.
    rewatch_after_reset(machine.watch);
    machine.core->reset(machine.core);
    for (uint32_t frames = 0; schedule.test.phase != Phase::result_given;) {
        run_watched_frame(machine.core, machine.watch);
        // A stop seen by the watch goes before the frame count, and a result given during the last
        // allowed frame is not turned into a hang. With a limit of 3, the third frame without a
        // result reports one.
        if (machine.watch.stop != Stop::none)
            note_stop(schedule, stop_details(machine, machine.watch.stop), machine_cycles(machine.core));
        else if (schedule.test.phase != Phase::result_given && ++frames >= machine.frame_limit)
            note_stop(schedule, stop_details(machine, Stop::hung), machine_cycles(machine.core));
    }
}

}  // namespace

int run_kit_share(Machine &machine, const TestTable &table, const Options &options)
{
    Schedule schedule;
    start_schedule(
        schedule,
        share_of(select_tests(table, parse_selection(options.selection)), table.runners, table.runner),
        options.budget);
    if (options.announce)
        announce(machine, "share", schedule.share.size());
    // The log keeps a pointer to this local object, so the caller must install another handler
    // once this function returns, as main does.
    KitRun handler(machine, table, schedule);
    machine.log.handler = &handler;
    LinePrinter &printer = machine.printer;
    while (schedule.test.phase != Phase::exited) {
        const RegisteredTest &test = table.tests[current_test(schedule)];
        print_debug_line(printer, ":N" + std::string(test.name));
        print_debug_line(printer, ":L" + std::string(test.file) + ":" + std::to_string(test.line));
        run_test(machine, schedule);
        // The end and the cost are read while the schedule still stands on this test, before
        // next_test moves it on.
        TestEnd end = describe_end(schedule);
        if (!end.what_happened.empty())
            print_debug_line(printer, end.what_happened);
        if (options.announce)
            announce(machine, "cycles", schedule.test.cost);
        print_debug_line(printer, end.result);
        next_test(schedule);
    }
    return schedule.failed_any ? 1 : 0;
}

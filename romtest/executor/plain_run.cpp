#include "plain_run.h"

#include "halt.h"
#include "runner_contract.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int stopped = 2;

// What the run needs of the ROM's lines: results, which show that it still moves, and the
// start code's and the exit's markers.
class PlainRun final : public MessageHandler {
public:
    explicit PlainRun(Machine &machine) : machine_(machine) {}

    void message(int category, mLogLevel level, std::string_view text) override
    {
        if (category == machine_.printer.debug_category && level == marker_level)
            note_marker(text);
        else if (category == machine_.printer.debug_category)
            for (std::string_view rest = text; !rest.empty();)
                result_seen |= is_result(take_line(rest));
        print_message(machine_.printer, category, level, text);
    }

    bool result_seen = false;  // since the caller last cleared it
    bool exit_marked = false;

private:
    static bool is_result(std::string_view text)
    {
        return text.size() >= 2 && text[0] == ':' && std::memchr("PFKTUA", text[1], 6) != nullptr;
    }

    void note_marker(std::string_view text)
    {
        if (text == MARK_EXIT) {
            exit_marked = true;
        } else if (text == MARK_START && ++starts_ > 1) {
            machine_.watch.stop = Stop::start_code;
            halt_watched_cpu(machine_.watch);
        }
    }

    Machine &machine_;
    int starts_ = 0;
};

}  // namespace

int run_plain_rom(Machine &machine, const Options &options, const char *program)
{
    PlainRun run(machine);
    machine.log.handler = &run;
    mCore *core = machine.core;
    uint32_t result = 0;
    if (options.result_register != nullptr && !core->readRegister(core, options.result_register, &result)) {
        std::fprintf(stderr, "%s: -R %s: no such register\n", program, options.result_register);
        return stopped;
    }
    core->reset(core);
    // Checked after each frame: the halt loop lasts, and a hung ROM shows by frames without a result.
    for (uint32_t frames_without_result = 0;;) {
        run_watched_frame(core, machine.watch);
        Stop stop = machine.watch.stop;
        if (stop == Stop::none) {
            if (run.exit_marked && at_halt_loop(core))
                break;
            if (run.result_seen) {
                run.result_seen = false;
                frames_without_result = 0;
                continue;
            }
            if (++frames_without_result < machine.frame_limit)
                continue;
            stop = Stop::hung;
        }
        std::fflush(machine.printer.out);
        print_stop_line(stderr, program, options.rom_path, stop_details(machine, stop));
        return stopped;
    }
    if (options.result_register == nullptr)
        return 0;
    core->readRegister(core, options.result_register, &result);
    // An exit status keeps only 8 bits: a failure code such as 256 must not read as success.
    return result > 255 ? 255 : static_cast<int>(result);
}

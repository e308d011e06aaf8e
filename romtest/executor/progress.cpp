#include "progress.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::string_view resume_marker = "resume 0x";
constexpr std::string_view test_marker = "test ";

bool is_result(std::string_view text)
{
    return text.size() >= 2 && text[0] == ':' && std::memchr("PFKTUA", text[1], 6) != nullptr;
}

// Work RAM, where the runner's resume point must lie: external, then internal.
bool in_work_ram(uint32_t address)
{
    return (address >= 0x02000000 && address <= 0x0203fff4) ||
           (address >= 0x03000000 && address <= 0x03007ff4);
}

LineFate stop_for(Progress &progress, Stop stop)
{
    progress.stop = stop;
    return LineFate::stopping;
}

// Ends the test in progress with its held result, which counts from now on.
LineFate end_test(Progress &progress)
{
    if (progress.in_test && progress.test.result.starts_with(":F"))
        ++progress.failures;
    progress.in_test = false;
    return LineFate::released;
}

LineFate note_result(Progress &progress, std::string_view text)
{
    progress.result_seen = true;
    if (!progress.in_test)
        return LineFate::shown;
    if (!progress.test.result.empty()) {
        progress.second_result = text;
        return stop_for(progress, Stop::second_result);
    }
    progress.test.result = text;
    return LineFate::held;
}

// The runner's announcement, with the address of its resume point in hexadecimal.
LineFate note_runner(Progress &progress, std::string_view text)
{
    if (progress.runner_started)
        return progress.in_test ? stop_for(progress, Stop::runner_again) : LineFate::shown;
    std::string_view digits = text.substr(resume_marker.size());
    uint32_t address = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), address, 16);
    if (error != std::errc() || end != digits.data() + digits.size() || !in_work_ram(address) ||
        address % 4 != 0)
        return LineFate::shown;
    progress.runner_started = true;
    progress.resume_point = address;
    return LineFate::shown;
}

// The next test of the runner's share starts, with its index in the share: any other
// index than the one that comes next, or than the one the executor restarted the ROM
// at, shows that the runner lost its place.
LineFate note_test(Progress &progress, std::string_view digits)
{
    uint32_t index = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size() || index != progress.next_test) {
        progress.lost_at = index;
        return stop_for(progress, Stop::runner_lost);
    }
    LineFate fate = end_test(progress);
    progress.in_test = true;
    progress.test = {progress.next_test++, "", false};
    return fate;
}

LineFate note_marker(Progress &progress, std::string_view text)
{
    if (text == "exit") {
        progress.exit_marked = true;
        if (progress.in_test && progress.test.result.empty())
            return stop_for(progress, Stop::exit_in_test);
        return end_test(progress);
    }
    if (text == "start")
        return ++progress.starts > 1 ? stop_for(progress, Stop::start_code) : LineFate::shown;
    if (text.starts_with(resume_marker))
        return note_runner(progress, text);
    if (progress.resume_point == 0)
        return LineFate::shown;
    if (text.starts_with(test_marker))
        return note_test(progress, text.substr(test_marker.size()));
    if (text == "known failing" && progress.in_test)
        progress.test.known_failing = true;
    return LineFate::shown;
}

}  // namespace

LineFate note_debug_message(Progress &progress, int level, std::string_view text)
{
    if (is_result(text))
        return note_result(progress, text);
    if (level == 0)
        return note_marker(progress, text);
    return LineFate::shown;
}

std::string_view result_text(std::string_view line)
{
    return line.substr(2);
}

void note_restart(Progress &progress)
{
    progress.result_seen = false;
    progress.exit_marked = false;
    progress.starts = 0;
    progress.runner_started = false;
    progress.next_test = progress.test.index + 1;
    progress.in_test = false;
    progress.stop = Stop::none;
}

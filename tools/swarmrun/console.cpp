#include "console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "no_color.h"
#include "output.h"
#include "runner_ending.h"

Console::Console(const Settings &settings) : settings_(settings)
{
    for (uint32_t i = 0; i < settings.nrunners; i++) {
        // The index is below 255 and runners_digits at most 3.
        int size = snprintf(result_prefixes_[i], sizeof result_prefixes_[i], "[%0*u] ",
                            settings.runners_digits, global_runner(settings.shard, settings.nrunners, i));
        result_prefix_sizes_[i] = size_t(size);
    }
}

Console::~Console()
{
    free(result_text_.data);
}

void Console::plain_output(uint32_t, Slice lines)
{
    fwrite(lines.data, 1, lines.size, stdout);
}

void Console::error_output(uint32_t, Slice lines)
{
    // In terminal mode the output so far, the erased status lines included, reaches the terminal
    // first: the lines then stand where the status lines stood, and the next drawing goes below.
    flush_output();
    fwrite(lines.data, 1, lines.size, stderr);
}

void Console::append_result_line(uint32_t runner, const char *test_name, Slice payload)
{
    append(result_text_, result_prefixes_[runner], result_prefix_sizes_[runner]);
    append(result_text_, test_name, strlen(test_name));
    append(result_text_, ": ", 2);
    append(result_text_, payload.data, payload.size);
}

void Console::test_result(const TestResult &result)
{
    append_result_line(result.runner, result.test_name, result.payload);
    // The name and the payload lost their colour apart; joined, they may complete a sequence
    // that neither held alone.
    if (settings_.no_color)
        result_text_.size = remove_sgr(result_text_.data, result_text_.size);
    append(result_text_, result.held.data, result.held.size);
    fprint_text(stdout, result_text_);
}

void Console::runner_ended(const RunnerState &state, int wait_status, Slice last_line)
{
    // The test a runner died in failed: the death stands as its result.
    if (in_test(state.test_name)) {
        char death[ending_line_capacity];
        format_death(death, wait_status);
        append_result_line(state.runner, state.test_name, {death, strlen(death)});
        append(result_text_, "\n", 1);
    }
    // Emulator output that no result followed, and a last line without a line feed, often the
    // emulator's final message before it died, as they came.
    append(result_text_, state.held.data, state.held.size);
    append(result_text_, last_line.data, last_line.size);
    fprint_text(stdout, result_text_);
    check_output();
    char ending[ending_line_capacity];
    if (format_runner_ending(ending, global_runner(settings_.shard, settings_.nrunners, state.runner),
                             state.test_name, wait_status)) {
        // The output before it goes first, where both streams share a terminal or file.
        flush_output();
        fprintf(stderr, "%s\n", ending);
    }
}

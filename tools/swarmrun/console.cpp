#include "console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fatal.h"
#include "no_color.h"
#include "output.h"
#include "runner_ending.h"
#include "symbols.h"

Console::Console(const Settings &settings) : settings_(settings), status_lines_()
{
    for (uint32_t i = 0; i < settings.nrunners; i++) {
        // The index is below 255 and runners_digits at most 3.
        int size = snprintf(result_prefixes_[i], sizeof result_prefixes_[i], "[%0*u] ",
                            settings.runners_digits, global_runner(settings.shard, settings.nrunners, i));
        result_prefix_sizes_[i] = size_t(size);
    }
    for (char *name : status_lines_.names)
        strcpy(name, waiting_name);
}

Console::~Console()
{
    free(result_text_.data);
}

void Console::plain_output(uint32_t, Slice lines)
{
    fwrite(lines.data, 1, lines.size, stdout);
}

void Console::test_named(uint32_t runner, const char *name)
{
    if (settings_.terminal_mode)
        strcpy(status_lines_.names[runner], name);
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
    append_named(result_text_, settings_.symbol_table, result.held.data, result.held.size);
    // A symbol's name is text from the ROM too.
    if (settings_.no_color)
        result_text_.size = remove_sgr(result_text_.data, result_text_.size);
    fprint_text(stdout, result_text_);
    if (settings_.terminal_mode)
        strcpy(status_lines_.names[result.runner], waiting_name);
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

void Console::draw_status(const RunnerProcess *processes)
{
    fprint_status_lines(stdout, status_lines_, processes, settings_);
}

void Console::erase_status(const RunnerProcess *processes)
{
    erase_status_lines(stdout, status_lines_, processes, settings_);
}

void Console::print_summary(const Totals &totals)
{
    if (!settings_.no_color) {
        fprint_summary(stdout, totals, settings_.symbol_table);
        return;
    }
    char *text = nullptr;
    size_t size = 0;
    FILE *memory = open_memstream(&text, &size);
    if (!memory)
        die("open_memstream summary failed");
    fprint_summary(memory, totals, settings_.symbol_table);
    if (fclose(memory) != 0)
        die("close summary failed");
    fwrite(text, 1, remove_sgr(text, size), stdout);
    free(text);
}

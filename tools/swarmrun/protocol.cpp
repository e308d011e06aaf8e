#include "protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "buffers.h"
#include "fatal.h"
#include "no_color.h"
#include "run_report.h"
#include "state.h"
#include "symbols.h"

namespace {

constexpr char log_prefix[] = "GBA: ";
constexpr char debug_prefix[] = "GBA Debug: ";
constexpr size_t log_prefix_size = sizeof log_prefix - 1;
constexpr size_t debug_prefix_size = sizeof debug_prefix - 1;
// A protocol line is debug_prefix, a colon and a one-letter code, then the payload.
constexpr size_t code_offset = debug_prefix_size + 1;
constexpr size_t payload_offset = code_offset + 1;

bool starts_with(const char *line, size_t size, const char *prefix, size_t prefix_size)
{
    return size >= prefix_size && memcmp(line, prefix, prefix_size) == 0;
}

void hold_back(Runner &runner, const char *text, size_t size)
{
    size_t held = runner.output_buffer_size + size;
    reserve(&runner.output_buffer, &runner.output_buffer_capacity, held, "realloc output_buffer failed");
    memcpy(runner.output_buffer + runner.output_buffer_size, text, size);
    runner.output_buffer_size = held;
}

void set_field(char *field, const char *payload, size_t size, const char *too_long)
{
    if (size >= name_capacity) {
        fputs(too_long, stderr);
        end_run_early();
    }
    memcpy(field, payload, size);
    field[size] = '\0';
}

void list_test(TestList &list, int32_t *tally, const Runner &runner)
{
    if (*tally < max_listed_tests) {
        strcpy(list.test_names[*tally], runner.test_name);
        strcpy(list.filename_lines[*tally], runner.filename_line);
    }
    ++*tally;
}

// A result line and the held-back output after it, composed to go out in one write: in plain
// mode standard output is unbuffered. Reused from one result to the next.
TextBuffer result_text;

// "[%0*d] %s: " with runners_digits, the index and the test's name.
void append_result_prefix(int index, const char *test_name)
{
    // The index is below 255 and runners_digits at most 3.
    char number[16];
    int number_size = snprintf(number, sizeof number, "[%0*d] ", runners_digits, index);
    append(result_text, number, size_t(number_size));
    append(result_text, test_name, strlen(test_name));
    append(result_text, ": ", 2);
}

void report_result(int index, Runner &runner, char code, const char *payload, size_t size)
{
    ++runner.total;
    append_result_prefix(index, runner.test_name);
    append(result_text, payload, size);
    size_t output_start = result_text.size;
    append_named(result_text, symbol_table, runner.output_buffer, runner.output_buffer_size);
    report_test_result(runner, code, {payload, size - 1},
                       {result_text.data + output_start, result_text.size - output_start});
    fprint_text(stdout, result_text);
    strcpy(runner.test_name, waiting_name);
    runner.test_has_position = false;
    runner.output_buffer_size = 0;
}

// A line that starts with debug_prefix and a colon; size counts its line feed.
void handle_protocol_line(int index, Runner &runner, const char *line, size_t size)
{
    const char *payload = line + payload_offset;
    size_t payload_size = size - payload_offset;
    switch (line[code_offset]) {
    case 'N':
        set_field(runner.test_name, payload, payload_size - 1, "test_name too long\n");
        report_test_started(runner);
        return;
    case 'L':
        set_field(runner.filename_line, payload, payload_size - 1, "filename_line too long\n");
        runner.test_has_position = true;
        return;
    case 'P':
        ++runner.passed;
        break;
    case 'K':
        ++runner.known_failing;
        break;
    case 'T':
        ++runner.to_do;
        break;
    case 'U':
        list_test(runner.known_failing_passing_tests, &runner.known_failing_passing, runner);
        break;
    case 'A':
        list_test(runner.assumptions_failed_tests, &runner.assumptions_failed, runner);
        break;
    case 'F':
        list_test(runner.failed_tests, &runner.failed, runner);
        break;
    default:
        hold_back(runner, line + debug_prefix_size, size - debug_prefix_size);
        return;
    }
    report_result(index, runner, line[code_offset], payload, payload_size);
}

bool is_plain(const char *line, size_t size)
{
    return !starts_with(line, size, log_prefix, log_prefix_size) &&
           !starts_with(line, size, debug_prefix, debug_prefix_size);
}

// A line that is not plain: held back, or a protocol line.
void handle_line(int index, Runner &runner, const char *line, size_t size)
{
    if (starts_with(line, size, log_prefix, log_prefix_size))
        hold_back(runner, line + log_prefix_size, size - log_prefix_size);
    // The line feed ends the line, so a colon here leaves room for the code byte.
    else if (line[debug_prefix_size] == ':')
        handle_protocol_line(index, runner, line, size);
    else
        hold_back(runner, line + debug_prefix_size, size - debug_prefix_size);
}

}  // namespace

void handle_read(int index, Runner &runner)
{
    char *line = runner.input_buffer;
    size_t remaining = runner.input_buffer_size;
    // Plain lines lie one after the other in input_buffer: a run of them goes out in one
    // write, before the next line that is not plain is handled.
    char *plain = line;
    size_t plain_size = 0;
    // The incomplete line held from the last call has no line feed up to here: a long line
    // arriving in many reads is searched once, not again from its start on every read.
    size_t searched = runner.input_buffer_scanned;
    while (const char *feed =
               static_cast<const char *>(memchr(line + searched, '\n', remaining - searched))) {
        searched = 0;
        size_t size = size_t(feed - line) + 1;
        bool plain_line = is_plain(line, size);
        // Without colour, every line loses its SGR sequences before anything reads it. The
        // prefixes hold none, so the line keeps its class.
        size_t kept = no_color ? remove_sgr(line, size) : size;
        if (plain_line) {
            // A line that got shorter leaves a gap: the next ones move up to keep the run whole.
            if (plain + plain_size != line)
                memmove(plain + plain_size, line, kept);
            plain_size += kept;
        } else {
            fwrite(plain, 1, plain_size, stdout);
            handle_line(index, runner, line, kept);
            plain = line + size;
            plain_size = 0;
        }
        line += size;
        remaining -= size;
    }
    fwrite(plain, 1, plain_size, stdout);
    if (line != runner.input_buffer)
        memmove(runner.input_buffer, line, remaining);
    runner.input_buffer_size = remaining;
    runner.input_buffer_scanned = remaining;
    reserve(&runner.input_buffer, &runner.input_buffer_capacity, remaining, "realloc input_buffer failed");
}

#include "protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

bool starts_with(const char *line, size_t size, const char *prefix, size_t prefix_size) {
    return size >= prefix_size && memcmp(line, prefix, prefix_size) == 0;
}

// Grows *buffer by doubling once needed reaches its capacity, to needed at least; exits on
// failure.
void reserve(char **buffer, size_t *capacity, size_t needed, const char *failure) {
    if (needed < *capacity)
        return;
    size_t grown = *capacity * 2 > needed ? *capacity * 2 : needed;
    char *block = static_cast<char *>(realloc(*buffer, grown));
    if (!block) {
        perror(failure);
        exit(2);
    }
    *buffer = block;
    *capacity = grown;
}

void hold_back(Runner &runner, const char *text, size_t size) {
    size_t held = runner.output_buffer_size + size;
    reserve(&runner.output_buffer, &runner.output_buffer_capacity, held,
            "realloc output_buffer failed");
    memcpy(runner.output_buffer + runner.output_buffer_size, text, size);
    runner.output_buffer_size = held;
}

void set_field(char *field, const char *payload, size_t size, const char *too_long) {
    if (size >= name_capacity) {
        fputs(too_long, stderr);
        exit(2);
    }
    memcpy(field, payload, size);
    field[size] = '\0';
}

void list_test(TestList &list, int32_t *tally, const Runner &runner) {
    if (*tally < max_listed_tests) {
        strcpy(list.test_names[*tally], runner.test_name);
        strcpy(list.filename_lines[*tally], runner.filename_line);
    }
    ++*tally;
}

void report_result(int index, Runner &runner, const char *payload, size_t size) {
    ++runner.total;
    printf("[%0*d] %s: ", runners_digits, index, runner.test_name);
    fwrite(payload, 1, size, stdout);
    fprint_buffer(stdout, runner.output_buffer, runner.output_buffer_size);
    strcpy(runner.test_name, waiting_name);
    runner.output_buffer_size = 0;
}

// A line that starts with debug_prefix and a colon; size counts its line feed.
void handle_protocol_line(int index, Runner &runner, const char *line, size_t size) {
    const char *payload = line + payload_offset;
    size_t payload_size = size - payload_offset;
    switch (line[code_offset]) {
    case 'N':
        set_field(runner.test_name, payload, payload_size - 1, "test_name too long\n");
        return;
    case 'L':
        set_field(runner.filename_line, payload, payload_size - 1, "filename_line too long\n");
        return;
    case 'P': ++runner.passed; break;
    case 'K': ++runner.known_failing; break;
    case 'T': ++runner.to_do; break;
    case 'U':
        list_test(runner.known_failing_passing_tests, &runner.known_failing_passing, runner);
        break;
    case 'A': list_test(runner.assumptions_failed_tests, &runner.assumptions_failed, runner); break;
    case 'F': list_test(runner.failed_tests, &runner.failed, runner); break;
    default:
        hold_back(runner, line + debug_prefix_size, size - debug_prefix_size);
        return;
    }
    report_result(index, runner, payload, payload_size);
}

void handle_line(int index, Runner &runner, const char *line, size_t size) {
    if (starts_with(line, size, log_prefix, log_prefix_size))
        hold_back(runner, line + log_prefix_size, size - log_prefix_size);
    else if (!starts_with(line, size, debug_prefix, debug_prefix_size))
        fwrite(line, 1, size, stdout);
    // The line feed ends the line, so a colon here leaves room for the code byte.
    else if (line[debug_prefix_size] == ':')
        handle_protocol_line(index, runner, line, size);
    else
        hold_back(runner, line + debug_prefix_size, size - debug_prefix_size);
}

}  // namespace

void handle_read(int index, Runner &runner) {
    const char *line = runner.input_buffer;
    size_t remaining = runner.input_buffer_size;
    while (const char *feed = static_cast<const char *>(memchr(line, '\n', remaining))) {
        size_t size = size_t(feed - line) + 1;
        handle_line(index, runner, line, size);
        line += size;
        remaining -= size;
    }
    memmove(runner.input_buffer, line, remaining);
    runner.input_buffer_size = remaining;
    reserve(&runner.input_buffer, &runner.input_buffer_capacity, remaining,
            "realloc input_buffer failed");
}

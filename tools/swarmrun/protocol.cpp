#include "protocol.h"

#include <cstdlib>
#include <cstring>

#include "buffers.h"
#include "fatal.h"
#include "no_color.h"

namespace {

constexpr char log_prefix[] = "GBA: ";
// The executor's own lines for swarmrun: no line of the ROM or the emulator begins so.
constexpr char executor_prefix[] = "romtest: ";
constexpr size_t executor_prefix_size = sizeof executor_prefix - 1;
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

void hold_back(Parser &parser, const char *text, size_t size, RunListener &listener)
{
    size_t held = parser.held_size + size;
    reserve(&parser.held, &parser.held_capacity, held, "realloc output_buffer failed");
    memcpy(parser.held + parser.held_size, text, size);
    parser.held_size = held;
    listener.output_held(parser.runner, {text, size});
}

void set_field(char *field, const char *payload, size_t size, const char *too_long)
{
    if (size >= name_capacity)
        fatal("%s", too_long);
    memcpy(field, payload, size);
    field[size] = '\0';
}

const char *current_position(const Parser &parser)
{
    return parser.has_position ? parser.position : "";
}

RunnerState state_of(const Parser &parser)
{
    return {parser.runner,
            parser.test_name,
            current_position(parser),
            parser.position,
            {parser.held, parser.held_size}};
}

// A line that starts with debug_prefix and a colon; size counts its line feed.
void handle_protocol_line(Parser &parser, const char *line, size_t size, RunListener &listener)
{
    const char *payload = line + payload_offset;
    size_t payload_size = size - payload_offset;
    char code = line[code_offset];
    switch (code) {
    case 'N':
        set_field(parser.test_name, payload, payload_size - 1, "test_name too long\n");
        listener.test_named(parser.runner, parser.test_name);
        return;
    case 'L':
        set_field(parser.position, payload, payload_size - 1, "filename_line too long\n");
        parser.has_position = true;
        listener.test_located(parser.runner, parser.position);
        return;
    case 'P':
    case 'K':
    case 'T':
    case 'U':
    case 'A':
    case 'F':
        break;
    default:
        hold_back(parser, line + debug_prefix_size, size - debug_prefix_size, listener);
        return;
    }
    listener.test_result({parser.runner,
                          parser.test_name,
                          current_position(parser),
                          parser.position,
                          code,
                          {payload, payload_size},
                          {parser.held, parser.held_size},
                          parser.has_cycles,
                          parser.cycles});
    strcpy(parser.test_name, waiting_name);
    parser.has_position = false;
    parser.has_cycles = false;
    parser.held_size = 0;
}

// The number after word in "WORD N\n"; false when the text is not that.
bool read_number(const char *text, size_t size, const char *word, uint64_t &value)
{
    size_t word_size = strlen(word);
    if (size < word_size + 2 || memcmp(text, word, word_size) != 0 || text[word_size] != ' ')
        return false;
    value = 0;
    for (size_t i = word_size + 1; i + 1 < size; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

// A line of the executor for swarmrun; size counts its line feed. Any other such line is for a
// later swarmrun, and is passed over.
void handle_executor_line(Parser &parser, const char *line, size_t size, RunListener &listener)
{
    const char *text = line + executor_prefix_size;
    size -= executor_prefix_size;
    uint64_t value = 0;
    if (read_number(text, size, "share", value)) {
        listener.share_announced(parser.runner, value);
    } else if (read_number(text, size, "cycles", value)) {
        parser.has_cycles = true;
        parser.cycles = value;
    }
}

bool is_executor_line(const Parser &parser, const char *line, size_t size)
{
    return parser.reads_costs && starts_with(line, size, executor_prefix, executor_prefix_size);
}

bool is_plain(const char *line, size_t size)
{
    return !starts_with(line, size, log_prefix, log_prefix_size) &&
           !starts_with(line, size, debug_prefix, debug_prefix_size);
}

// A line that is not plain: held back, a protocol line or the executor's.
void handle_line(Parser &parser, const char *line, size_t size, RunListener &listener)
{
    if (is_executor_line(parser, line, size))
        handle_executor_line(parser, line, size, listener);
    else if (starts_with(line, size, log_prefix, log_prefix_size))
        hold_back(parser, line + log_prefix_size, size - log_prefix_size, listener);
    // The line feed ends the line, so a colon here leaves room for the code byte.
    else if (line[debug_prefix_size] == ':')
        handle_protocol_line(parser, line, size, listener);
    else
        hold_back(parser, line + debug_prefix_size, size - debug_prefix_size, listener);
}

}  // namespace

void init_parser(Parser &parser, uint32_t runner, bool no_color, size_t capacity)
{
    parser = {};
    parser.runner = runner;
    parser.no_color = no_color;
    parser.input_capacity = capacity;
    parser.input = static_cast<char *>(malloc(capacity));
    if (!parser.input)
        die("malloc input_buffer failed");
    parser.held_capacity = capacity;
    parser.held = static_cast<char *>(malloc(capacity));
    if (!parser.held)
        die("malloc output_buffer failed");
    strcpy(parser.test_name, waiting_name);
}

void free_parser(Parser &parser)
{
    free(parser.input);
    free(parser.held);
    parser.input = parser.held = nullptr;
}

void handle_read(Parser &parser, RunListener &listener)
{
    char *line = parser.input;
    size_t remaining = parser.input_size;
    // Plain lines lie one after the other in input: a run of them is reported as one, before
    // the next line that is not plain is handled.
    char *plain = line;
    size_t plain_size = 0;
    // The incomplete line held from the last call has no line feed up to here: a long line
    // arriving in many reads is searched once, not again from its start on every read.
    size_t searched = parser.input_scanned;
    while (const char *feed =
               static_cast<const char *>(memchr(line + searched, '\n', remaining - searched))) {
        searched = 0;
        size_t size = size_t(feed - line) + 1;
        bool plain_line = is_plain(line, size) && !is_executor_line(parser, line, size);
        // Without colour, every line loses its SGR sequences before anything reads it. The
        // prefixes hold none, so the line keeps its class.
        size_t kept = parser.no_color ? remove_sgr(line, size) : size;
        if (plain_line) {
            // A line that got shorter leaves a gap: the next ones move up to keep the run whole.
            if (plain + plain_size != line)
                memmove(plain + plain_size, line, kept);
            plain_size += kept;
        } else {
            if (plain_size > 0)
                listener.plain_output(parser.runner, {plain, plain_size});
            handle_line(parser, line, kept, listener);
            plain = line + size;
            plain_size = 0;
        }
        line += size;
        remaining -= size;
    }
    if (plain_size > 0)
        listener.plain_output(parser.runner, {plain, plain_size});
    if (line != parser.input)
        memmove(parser.input, line, remaining);
    parser.input_size = remaining;
    parser.input_scanned = remaining;
    reserve(&parser.input, &parser.input_capacity, remaining, "realloc input_buffer failed");
}

void end_output(Parser &parser, int wait_status, RunListener &listener)
{
    // handle_read left room for the line feed.
    Slice last_line = {parser.input, 0};
    if (parser.input_size > 0) {
        parser.input[parser.input_size] = '\n';
        last_line.size = parser.input_size + 1;
        if (parser.no_color)
            last_line.size = remove_sgr(parser.input, last_line.size);
    }
    listener.runner_ended(state_of(parser), wait_status, last_line);
}

void interrupt_output(const Parser &parser, RunListener &listener)
{
    listener.runner_interrupted(state_of(parser));
}

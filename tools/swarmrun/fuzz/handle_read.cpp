// libFuzzer target: any bytes as a runner's pipe stream, read by the test output protocol's
// parser in reads of at most its buffer's free space, as the poll loop reads; a stream of an odd
// length as the parser of a run that asked the executor for its own lines. The parser's
// events go, through the stage that makes results ready, to the console, to tallies counted as
// the summary counts them, and to a listener that checks each one against what was fed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console.h"
#include "protocol.h"
#include "ready_results.h"
#include "tallies.h"

namespace {

ssize_t discard(void *, const char *, size_t size)
{
    return ssize_t(size);
}

// "GBA Debug: :" followed by N or L and 256 bytes or more before the line feed: such a stream
// ends the run by design.
bool has_overlong_field(const char *text, size_t size)
{
    constexpr char prefix[] = "GBA Debug: :";
    constexpr size_t prefix_size = sizeof prefix - 1;
    while (const char *feed = static_cast<const char *>(memchr(text, '\n', size))) {
        size_t line_size = size_t(feed - text);
        if (line_size > prefix_size && memcmp(text, prefix, prefix_size) == 0 &&
            (text[prefix_size] == 'N' || text[prefix_size] == 'L') &&
            line_size - prefix_size - 1 >= name_capacity)
            return true;
        size -= line_size + 1;
        text = feed + 1;
    }
    return false;
}

void check(bool condition)
{
    if (!condition)
        abort();
}

bool ends_line(Slice slice)
{
    return slice.size > 0 && slice.data[slice.size - 1] == '\n';
}

// Every slice lies inside the parser's buffers as they stand during the event, every complete
// line that was fed is reported once (but the executor's own lines, which a run that asked for
// them reads without reporting, but for the share's size), and a result or the runner's end hands over
// exactly the output held back since the last result: a result as it is shown, which without symbols or
// NO_COLOR is the output as it came.
class Checker final : public RunListener {
public:
    explicit Checker(const Parser &parser) : parser_(parser) {}

    // A new stream starts.
    void reset()
    {
        lines_ = 0;
        shares_ = 0;
        last_line_.clear();
        held_.clear();
    }

    void plain_output(uint32_t runner, Slice lines) override
    {
        check(runner == parser_.runner && in_input(lines) && ends_line(lines));
        for (size_t k = 0; k < lines.size; k++)
            lines_ += lines.data[k] == '\n';
    }
    void output_held(uint32_t, Slice line) override
    {
        check(in_input(line) && ends_line(line));
        held_.append(line.data, line.size);
        lines_++;
    }
    void share_announced(uint32_t runner, uint64_t) override
    {
        check(runner == parser_.runner && parser_.reads_costs);
        shares_++;
    }
    void test_named(uint32_t, const char *name) override
    {
        check(name == parser_.test_name && strlen(name) < name_capacity);
        lines_++;
    }
    void test_located(uint32_t, const char *position) override
    {
        check(position == parser_.position && strlen(position) < name_capacity);
        lines_++;
    }
    void test_result(const TestResult &result) override
    {
        check(in_input(result.payload) && is_held_text(result.held) && ends_line(result.payload));
        check(!memchr(result.payload.data, '\n', result.payload.size - 1));
        held_.clear();
        lines_++;
    }
    void runner_ended(const RunnerState &state, int, Slice last_line) override
    {
        check(state.held.data == parser_.held && state.held.size == parser_.held_size &&
              is_held_text(state.held));
        last_line_.assign(last_line.data, last_line.size);
    }

    size_t lines_ = 0;
    size_t shares_ = 0;
    std::string last_line_;

private:
    bool in_input(Slice slice) const
    {
        return slice.data >= parser_.input && slice.size <= parser_.input_size &&
               size_t(slice.data - parser_.input) <= parser_.input_size - slice.size;
    }
    bool is_held_text(Slice held) const
    {
        return held_.compare(0, std::string::npos, held.data, held.size) == 0;
    }

    const Parser &parser_;
    std::string held_;  // the held lines reported since the last result
};

// Complete lines that begin as the executor's own lines do.
size_t executor_lines(const char *text, size_t size)
{
    constexpr char prefix[] = "romtest: ";
    constexpr size_t prefix_size = sizeof prefix - 1;
    size_t count = 0;
    while (const char *feed = static_cast<const char *>(memchr(text, '\n', size))) {
        size_t line_size = size_t(feed - text);
        count += line_size >= prefix_size && memcmp(text, prefix, prefix_size) == 0;
        size -= line_size + 1;
        text = feed + 1;
    }
    return count;
}

// Counts every result into one runner's tallies, as the summary does.
class Counter final : public RunListener {
public:
    void test_result(const TestResult &result) override
    {
        count_result(tallies, result.code, result.test_name, result.last_position);
    }

    RunnerTallies tallies = {};
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // What the console prints is not checked here, and writing it would set the pace; the
    // fuzzer reports on standard error.
    stdout = fopencookie(nullptr, "w", {nullptr, discard, nullptr, nullptr});
    return stdout ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *stream = reinterpret_cast<const char *>(data);
    if (has_overlong_field(stream, size))
        return 0;
    static const Settings settings = [] {
        Settings one_runner = {};
        one_runner.nrunners = 1;
        one_runner.runners_digits = 2;
        return one_runner;
    }();
    static const SymbolTable no_symbols = {};
    static Console console(settings);
    static Parser parser;
    static Checker checker(parser);
    static Counter counter;
    static ReadyResults listeners(no_symbols, false);
    [[maybe_unused]] static const bool subscribed = [] {
        listeners.subscribe(checker);
        listeners.subscribe(console);
        listeners.subscribe(counter);
        return true;
    }();
    // Each stream starts from zero; the lists are only ever written, and clearing them would
    // take most of the time.
    RunnerTallies &tallies = counter.tallies;
    tallies.passed = tallies.known_failing = tallies.known_failing_passing = tallies.to_do = 0;
    tallies.assumptions_failed = tallies.failed = tallies.total = 0;
    checker.reset();
    // Small buffers, so that short inputs already make them grow.
    init_parser(parser, 0, false, 16);
    parser.reads_costs = size % 2 == 1;

    for (size_t fed = 0; fed < size;) {
        size_t chunk = parser.input_capacity - parser.input_size;
        if (chunk > size - fed)
            chunk = size - fed;
        memcpy(parser.input + parser.input_size, stream + fed, chunk);
        parser.input_size += chunk;
        fed += chunk;
        handle_read(parser, listeners);
        check(parser.input_size < parser.input_capacity);
    }
    // The end goes to the checker alone: the console would name a runner that ended in a test.
    end_output(parser, 0, checker);

    const char *last_feed = static_cast<const char *>(memrchr(stream, '\n', size));
    size_t tail = last_feed ? size_t(stream + size - last_feed - 1) : size;
    size_t read_silently = parser.reads_costs ? executor_lines(stream, size) : 0;
    check(checker.shares_ <= read_silently);
    check(checker.lines_ == size_t(std::count(stream, stream + size, '\n')) - read_silently);
    check(tail == 0 ? checker.last_line_.empty()
                    : checker.last_line_ == std::string(stream + size - tail, tail) + "\n");
    check(tallies.total <= int32_t(checker.lines_));
    free_parser(parser);
    return 0;
}

#include "protocol.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "event_log.h"
#include "fatal.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using Events = std::vector<std::string>;

// One runner's parser as a run prepares it, its events noted in a log.
struct Runner {
    explicit Runner(size_t capacity = 4096, bool no_color = false, uint32_t index = 0)
    {
        init_parser(parser, index, no_color, capacity);
    }
    ~Runner()
    {
        free_parser(parser);
    }
    Runner(const Runner &) = delete;
    Runner &operator=(const Runner &) = delete;

    Parser parser;
    EventLog log;
};

// As in the poll loop: reads of at most the free space of the parser's input, and of at most
// read_size bytes.
void feed(Runner &runner, const std::string &data, size_t read_size = SIZE_MAX)
{
    Parser &parser = runner.parser;
    size_t fed = 0;
    do {
        size_t chunk = std::min({data.size() - fed, parser.input_capacity - parser.input_size, read_size});
        memcpy(parser.input + parser.input_size, data.data() + fed, chunk);
        parser.input_size += chunk;
        fed += chunk;
        handle_read(parser, runner.log);
        EXPECT_LT(parser.input_size, parser.input_capacity);
    } while (fed < data.size());
}

std::string input(const Runner &runner)
{
    return std::string(runner.parser.input, runner.parser.input_size);
}

// Runs of plain lines are reported as they lie in one read: read by read they may come apart.
Events with_plain_runs_joined(const Events &events)
{
    Events joined;
    for (const std::string &event : events) {
        bool plain = event.starts_with("plain ");
        if (plain && !joined.empty() && joined.back().starts_with("plain ")) {
            joined.back() += event.substr(event.find(": ") + 2);
            continue;
        }
        joined.push_back(event);
    }
    return joined;
}

struct StreamCase {
    const char *what;
    std::string bytes;
    Events events;  // as one read reports them
};

const StreamCase stream_cases[] = {
    {"a test named, located, with held output, then its result",
     "GBA Debug: :Nalpha\nGBA: hello\nGBA Debug: :Lsrc/a.c:10\nGBA Debug: :Foops\n",
     {"named 0: alpha", "held 0: hello\n", "located 0: src/a.c:10",
      "result 0: F | alpha | src/a.c:10 | src/a.c:10 | oops\n | hello\n"}},
    {"no N line: the name is WAITING...; no L line: no position of its own, nor an earlier one",
     "GBA Debug: :F\n",
     {"result 0: F | WAITING... |  |  | \n | "}},
    {"an empty name; the last position stays the runner's after the result",
     "GBA Debug: :N\nGBA Debug: :Lsrc/c.c:1\nGBA Debug: :Pok\nGBA Debug: :Ngamma\nGBA Debug: :Anope\n",
     {"named 0: ", "located 0: src/c.c:1", "result 0: P |  | src/c.c:1 | src/c.c:1 | ok\n | ",
      "named 0: gamma", "result 0: A | gamma |  | src/c.c:1 | nope\n | "}},
    {"plain lines at once; held output with the result; held output after it waits for the next",
     "GBA: first\nplain\nGBA Debug: second\nGBA Debug: :Pdone\nGBA: after\n",
     {"held 0: first\n", "plain 0: plain\n", "held 0: second\n",
      "result 0: P | WAITING... |  |  | done\n | first\nsecond\n", "held 0: after\n"}},
    {"plain lines in runs, each reported before the line that ends it; no line feed, no line",
     "a\nb\nGBA: held\nc\nGBA Debug: :Pok\nd\ne\nno line feed",
     {"plain 0: a\nb\n", "held 0: held\n", "plain 0: c\n", "result 0: P | WAITING... |  |  | ok\n | held\n",
      "plain 0: d\ne\n"}},
    {"plain lines between results",
     "GBA Debug: :P1\nx\nGBA Debug: :P2\n",
     {"result 0: P | WAITING... |  |  | 1\n | ", "plain 0: x\n", "result 0: P | WAITING... |  |  | 2\n | "}},
    {"plain lines between a name and a position",
     "GBA Debug: :Nn\ny\nGBA Debug: :Ln.c:1\nz\n",
     {"named 0: n", "plain 0: y\n", "located 0: n.c:1", "plain 0: z\n"}},
    {"addresses come as they are: naming them is for the consumers",
     "GBA: at <0x8000120>\nplain <0x8000120>\nGBA Debug: :F<0x8000120>\n",
     {"held 0: at <0x8000120>\n", "plain 0: plain <0x8000120>\n",
      "result 0: F | WAITING... |  |  | <0x8000120>\n | at <0x8000120>\n"}},
};

// Every stream gives the same events read whole, byte by byte, and through buffers that start
// at 16 bytes and must grow.
TEST(Protocol, StreamsReportTheirEvents)
{
    for (const StreamCase &c : stream_cases) {
        SCOPED_TRACE(c.what);
        Runner whole;
        feed(whole, c.bytes);
        EXPECT_EQ(whole.log.events, c.events);
        Runner byte_by_byte;
        feed(byte_by_byte, c.bytes, 1);
        EXPECT_EQ(with_plain_runs_joined(byte_by_byte.log.events), c.events);
        Runner small(16);
        feed(small, c.bytes);
        EXPECT_EQ(with_plain_runs_joined(small.log.events), c.events);
    }
}

// The executor's own lines, which it writes only when asked (ROMTEST_COSTS): read, never shown,
// when the run asked for them; plain lines, as any other, when it did not.
TEST(Protocol, TheExecutorsLinesAreReadOnlyWhenAsked)
{
    const struct {
        const char *what;
        std::string bytes;
        Events asked;
        Events unasked;
    } cases[] = {
        {"the share's size", "romtest: share 12\n", {"share 0: 12"}, {"plain 0: romtest: share 12\n"}},
        {"a cost before the result, and none for the next",
         "GBA Debug: :Na\nromtest: cycles 345\nGBA Debug: :PPASS\nGBA Debug: :Nb\nGBA Debug: :FFAIL\n",
         {"named 0: a", "result 0: P | a |  |  | PASS\n |  | 345 cycles", "named 0: b",
          "result 0: F | b |  |  | FAIL\n | "},
         {"named 0: a", "plain 0: romtest: cycles 345\n", "result 0: P | a |  |  | PASS\n | ", "named 0: b",
          "result 0: F | b |  |  | FAIL\n | "}},
        {"the largest cost",
         "romtest: cycles 18446744073709551615\nGBA Debug: :P\n",
         {"result 0: P | WAITING... |  |  | \n |  | 18446744073709551615 cycles"},
         {"plain 0: romtest: cycles 18446744073709551615\n", "result 0: P | WAITING... |  |  | \n | "}},
        {"a line of a later executor, or none of a number, is passed over",
         "romtest: weather fine\nromtest: cycles many\nromtest: share\nGBA Debug: :P\n",
         {"result 0: P | WAITING... |  |  | \n | "},
         {"plain 0: romtest: weather fine\nromtest: cycles many\nromtest: share\n",
          "result 0: P | WAITING... |  |  | \n | "}},
        {"the prefix alone, or one that is not the executor's, is no such line",
         "romtest:share 1\nromtest 2\n",
         {"plain 0: romtest:share 1\nromtest 2\n"},
         {"plain 0: romtest:share 1\nromtest 2\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Runner asked;
        asked.parser.reads_costs = true;
        feed(asked, c.bytes);
        EXPECT_EQ(asked.log.events, c.asked);
        Runner unasked;
        feed(unasked, c.bytes);
        EXPECT_EQ(unasked.log.events, c.unasked);
    }
}

TEST(Protocol, LinesArePlainOrHeldBackByTheirPrefix)
{
    const struct {
        std::string line, event;
    } cases[] = {
        {"plain\n", "plain 0: plain\n"},
        {"\n", "plain 0: \n"},
        {"GBA: log\n", "held 0: log\n"},
        {"GBA: \n", "held 0: \n"},
        {"GBA: crlf\r\n", "held 0: crlf\r\n"},
        {"GBA Debug: debug\n", "held 0: debug\n"},
        {"GBA Debug: \n", "held 0: \n"},
        {"GBA Debug: :\n", "held 0: :\n"},
        {"GBA Debug: :B code\n", "held 0: :B code\n"},
        {"GBA Debug: :p lower\n", "held 0: :p lower\n"},
        {"GBA Debug:  :P\n", "held 0:  :P\n"},
        {"GBA:no blank\n", "plain 0: GBA:no blank\n"},
        {"gba: lower\n", "plain 0: gba: lower\n"},
        {"GBA Debug:no blank\n", "plain 0: GBA Debug:no blank\n"},
        {"GBA Debug:\n", "plain 0: GBA Debug:\n"},
        {" GBA: indented\n", "plain 0:  GBA: indented\n"},
    };
    for (const auto &c : cases) {
        Runner runner;
        feed(runner, c.line);
        EXPECT_EQ(runner.log.events, Events{c.event}) << c.line;
    }
}

// Each code ends the test: the next result has no name or position of its own.
TEST(Protocol, EveryResultCodeEndsTheTest)
{
    for (char code : std::string("PKTUAF")) {
        Runner runner(4096, false, 5);
        std::string result = std::string("GBA Debug: :") + code + " took 3 frames\n";
        feed(runner,
             "GBA Debug: :Nbeta\nGBA Debug: :Lsrc/b.c:7\nGBA: log\n" + result + "GBA Debug: :Pnext\n");
        EXPECT_EQ(runner.log.events, (Events{"named 5: beta", "located 5: src/b.c:7", "held 5: log\n",
                                             "result 5: " + std::string(1, code) +
                                                 " | beta | src/b.c:7 | src/b.c:7 |  took 3 frames\n | log\n",
                                             "result 5: P | WAITING... |  | src/b.c:7 | next\n | "}))
            << code;
    }
}

// NO_COLOR: every line loses its SGR sequences before it is read, so names, positions, results
// and output come without them, and plain lines still come in one run.
TEST(Protocol, WithoutColourNothingCarriesSgrSequences)
{
    Runner runner(4096, true);
    feed(runner,
         "\e[32mgreen\e[0m plain\n"
         "second \e[1;4mplain\e[m\n"
         "cursor \e[2K stays\n"
         "GBA Debug: :N\e[1malpha\e[0m\n"
         "GBA: \e[33mheld\e[0m\n"
         "GBA Debug: :L\e[36msrc/a.c:10\e[0m\n"
         "GBA Debug: :F\e[31moops\e[0m\n"
         "\e[0mGBA: still plain: the class comes from the line as sent\n"
         "\e[34mincomplete");
    EXPECT_EQ(runner.log.events,
              (Events{"plain 0: green plain\nsecond plain\ncursor \e[2K stays\n", "named 0: alpha",
                      "held 0: held\n", "located 0: src/a.c:10",
                      "result 0: F | alpha | src/a.c:10 | src/a.c:10 | oops\n | held\n",
                      "plain 0: GBA: still plain: the class comes from the line as sent\n"}));
    // The incomplete line is the final phase's, as it came.
    EXPECT_EQ(input(runner), "\e[34mincomplete");
}

TEST(Protocol, AnIncompleteLineWaitsForItsLineFeed)
{
    Runner runner;
    feed(runner, "GBA Debug: :Nal");
    EXPECT_EQ(runner.log.events, Events{});
    EXPECT_EQ(input(runner), "GBA Debug: :Nal");
    feed(runner, "pha\nno line feed");
    EXPECT_EQ(runner.log.events, Events{"named 0: alpha"});
    EXPECT_EQ(input(runner), "no line feed");
}

TEST(Protocol, BuffersGrowByDoublingForLongLinesAndLongOutput)
{
    Runner runner;
    std::string long_line(10000, 'x');
    feed(runner, long_line + "\n");
    EXPECT_EQ(runner.log.events, Events{"plain 0: " + long_line + "\n"});
    EXPECT_EQ(runner.parser.input_capacity, 16384u);
    EXPECT_EQ(runner.parser.input_size, 0u);

    std::string log, held;
    for (int i = 0; i < 300; ++i) {
        log += "GBA: line " + std::to_string(i) + " of the log\n";
        held += "line " + std::to_string(i) + " of the log\n";
    }
    feed(runner, log + "GBA Debug: :P\n");
    EXPECT_EQ(runner.log.events.back(), "result 0: P | WAITING... |  |  | \n | " + held);
    EXPECT_EQ(runner.parser.held_capacity, 8192u);
}

// Buffers that start small grow for a name of the longest length and for lines longer than
// they are, and every event keeps every byte.
TEST(Protocol, SmallBuffersGrowForLongNamesAndLongLines)
{
    Runner runner(16);
    std::string name(255, 'n'), position(255, 'l'), long_line(100, 'p');
    feed(runner, "GBA Debug: :N" + name + "\nGBA Debug: :L" + position + "\n" + long_line +
                     "\nGBA: held\nGBA Debug: :F" + long_line + "\ntail");
    EXPECT_EQ(runner.log.events, (Events{"named 0: " + name, "located 0: " + position,
                                         "plain 0: " + long_line + "\n", "held 0: held\n",
                                         "result 0: F | " + name + " | " + position + " | " + position +
                                             " | " + long_line + "\n | held\n"}));
    EXPECT_EQ(input(runner), "tail");
}

// The run's end is main's: it ends with status 2 (the end-to-end tests see it).
TEST(Protocol, LongerNamesAndPositionsEndTheRun)
{
    const std::string too_long(256, 'x');
    const struct {
        std::string line, message;
    } cases[] = {
        {"GBA Debug: :N" + too_long + "\n", "test_name too long\n"},
        {"GBA Debug: :L" + too_long + "\n", "filename_line too long\n"},
    };
    for (const auto &c : cases) {
        Runner runner;
        CaptureStderr();
        EXPECT_THROW(feed(runner, c.line), RunEnded);
        EXPECT_EQ(GetCapturedStderr(), c.message);
    }
}

// A stream left in the middle of a test: its name, position and held-back line must not reach
// the result of the next stream that a fresh parser reads for the same runner.
TEST(Protocol, AFreshParserStartsFromNothing)
{
    Runner runner(16);
    feed(runner, "GBA Debug: :Nold test\nGBA Debug: :Lold.c:1\nGBA: held\npartial");
    free_parser(runner.parser);
    init_parser(runner.parser, 0, false, 16);
    runner.log.events.clear();
    feed(runner, "GBA Debug: :Pok\n");
    EXPECT_EQ(runner.log.events, Events{"result 0: P | WAITING... |  |  | ok\n | "});
}

std::vector<char> noise(size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<char> data(size);
    for (char &byte : data)
        byte = char(generator());
    return data;
}

// Bytes of any value, control characters and NUL included, come as they were sent when no line
// carries a prefix.
TEST(Protocol, ArbitraryBytesPassThroughInSmallReads)
{
    std::vector<char> data = noise(8192, 2);
    std::string stream(data.begin(), data.end());
    for (size_t at = 0; at < stream.size(); at = stream.find('\n', at) + 1) {
        ASSERT_NE(stream.compare(at, 3, "GBA"), 0) << at;
        if (stream.find('\n', at) == std::string::npos)
            break;
    }
    size_t complete = stream.rfind('\n') + 1;
    ASSERT_GT(complete, 0u);
    Runner runner(16);
    feed(runner, stream);
    EXPECT_EQ(with_plain_runs_joined(runner.log.events), Events{"plain 0: " + stream.substr(0, complete)});
    EXPECT_EQ(input(runner), stream.substr(complete));
}

// The runner's process ended: its parser reports the test it was in, what it still held, and its
// last line with the line feed it lacked.
TEST(Protocol, TheEndOfTheOutputCarriesWhatWasLeft)
{
    const struct {
        std::string stream;
        bool no_color;
        int wait_status;
        std::string ended;
    } cases[] = {
        {"GBA Debug: :Nfire\nGBA Debug: :Lsrc/fire.c:3\nGBA: held <0x8000120>\nlast words", false,
         W_EXITCODE(1, 0),
         "ended 0: 256 | fire | src/fire.c:3 | src/fire.c:3 | held <0x8000120>\n | last words\n"},
        {"GBA Debug: :Nfire\nGBA Debug: :Pok\n", false, W_EXITCODE(0, 0),
         "ended 0: 0 | WAITING... |  |  |  | "},
        {"GBA Debug: :Pok\nGBA: after\n\e[31mred", true, W_EXITCODE(0, SIGKILL),
         "ended 0: 9 | WAITING... |  |  | after\n | red\n"},
        {"GBA Debug: :Lx.c:1\nGBA Debug: :Pok\nGBA Debug: :Nwater\n", false, W_EXITCODE(0, SIGSEGV),
         "ended 0: 11 | water |  | x.c:1 |  | "},
    };
    for (const auto &c : cases) {
        Runner runner(4096, c.no_color);
        feed(runner, c.stream);
        end_output(runner.parser, c.wait_status, runner.log);
        EXPECT_EQ(runner.log.events.back(), c.ended) << c.stream;
    }
}

TEST(Protocol, AnInterruptedRunnerReportsTheTestItWasIn)
{
    Runner runner(4096, false, 3);
    feed(runner, "GBA Debug: :Lold.c:1\nGBA Debug: :Pok\nGBA Debug: :Nstuck\nGBA: held\npartial");
    interrupt_output(runner.parser, runner.log);
    EXPECT_EQ(runner.log.events.back(), "interrupted 3: stuck |  | old.c:1 | held\n");
}

}  // namespace

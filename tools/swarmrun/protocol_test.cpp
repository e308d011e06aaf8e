#include "protocol.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console.h"
#include "fatal.h"
#include "symbols.h"
#include "tallies.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// A run of one runner, the only one of shard K of 12, with indices of two digits.
Settings one_runner(uint32_t shard)
{
    Settings settings = {};
    settings.nrunners = 1;
    settings.runners_digits = 2;
    settings.shard = {shard, 12};
    return settings;
}

// One runner's parser as a run prepares it, its events going to the console and the tallies.
// The runner is the only one of its shard, so that its index in the whole run is shard - 1.
struct Runner {
    explicit Runner(uint32_t shard = 4, size_t capacity = 4096) : settings(one_runner(shard))
    {
        init_parser(parser, 0, false, capacity);
        tallies.runners = counts.get();
        listeners.subscribe(console);
        listeners.subscribe(tallies);
    }
    ~Runner()
    {
        free_parser(parser);
        free(settings.symbol_table.symbols);
    }

    Settings settings;
    Parser parser;
    Console console{settings};
    // Tallies are large; the tests keep them on the heap, zero-filled.
    std::unique_ptr<RunnerTallies> counts = std::make_unique<RunnerTallies>();
    Tallies tallies;
    Subscribers listeners;
};

// As in the poll loop: reads of at most the free space of the parser's input.
void feed(Runner &runner, const std::string &data)
{
    Parser &parser = runner.parser;
    size_t fed = 0;
    do {
        size_t chunk = std::min(data.size() - fed, parser.input_capacity - parser.input_size);
        memcpy(parser.input + parser.input_size, data.data() + fed, chunk);
        parser.input_size += chunk;
        fed += chunk;
        handle_read(parser, runner.listeners);
    } while (fed < data.size());
}

std::string printed(Runner &runner, const std::string &data)
{
    CaptureStdout();
    feed(runner, data);
    return GetCapturedStdout();
}

std::string held(const Runner &runner)
{
    return std::string(runner.parser.held, runner.parser.held_size);
}

std::string input(const Runner &runner)
{
    return std::string(runner.parser.input, runner.parser.input_size);
}

std::vector<int32_t> tallies(const Runner &runner)
{
    const RunnerTallies &r = *runner.counts;
    return {r.passed, r.known_failing, r.known_failing_passing, r.to_do, r.assumptions_failed,
            r.failed, r.total};
}

SymbolTable test_rom_symbols(std::vector<uint8_t> &rom)
{
    std::ifstream file(TESTROM_ELF, std::ios::binary);
    rom.assign(std::istreambuf_iterator<char>(file), {});
    return build_symbol_table(rom.data(), rom.size());
}

class ProtocolTest : public testing::Test {
protected:
    Runner runner;
};

const char worked_example[] =
    "GBA Debug: :Nalpha\n"
    "GBA: hello\n"
    "GBA Debug: :Lsrc/a.c:10\n"
    "GBA Debug: :Foops\n";

TEST_F(ProtocolTest, WorkedExample)
{
    EXPECT_EQ(printed(runner, "GBA Debug: :Nalpha\nGBA: hello\nGBA Debug: :Lsrc/a.c:10\n"), "");
    EXPECT_STREQ(runner.parser.test_name, "alpha");
    EXPECT_EQ(printed(runner, "GBA Debug: :Foops\n"), "[03] alpha: oops\nhello\n");
    EXPECT_EQ(tallies(runner), (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_STREQ(runner.counts->failed_tests.test_names[0], "alpha");
    EXPECT_STREQ(runner.counts->failed_tests.filename_lines[0], "src/a.c:10");
    EXPECT_STREQ(runner.parser.test_name, "WAITING...");
    EXPECT_STREQ(runner.counts->filename_line, "src/a.c:10");
    EXPECT_EQ(runner.parser.held_size, 0u);
}

// NO_COLOR: every line loses its SGR sequences before it is read, so names, positions, results
// and output come without them, and plain lines still go out in one run.
TEST_F(ProtocolTest, WithoutColourNothingCarriesSgrSequences)
{
    runner.parser.no_color = true;
    std::string shown = printed(runner,
                                "\e[32mgreen\e[0m plain\n"
                                "second \e[1;4mplain\e[m\n"
                                "cursor \e[2K stays\n"
                                "GBA Debug: :N\e[1malpha\e[0m\n"
                                "GBA: \e[33mheld\e[0m\n"
                                "GBA Debug: :L\e[36msrc/a.c:10\e[0m\n"
                                "GBA Debug: :F\e[31moops\e[0m\n"
                                "\e[0mGBA: still plain: the class comes from the line as sent\n"
                                "\e[34mincomplete");
    EXPECT_EQ(shown,
              "green plain\nsecond plain\ncursor \e[2K stays\n"
              "[03] alpha: oops\nheld\n"
              "GBA: still plain: the class comes from the line as sent\n");
    EXPECT_STREQ(runner.counts->failed_tests.test_names[0], "alpha");
    EXPECT_STREQ(runner.counts->failed_tests.filename_lines[0], "src/a.c:10");
    // The incomplete line is the final phase's, as it came.
    EXPECT_EQ(input(runner), "\e[34mincomplete");
}

TEST_F(ProtocolTest, ByteByByteReadsGiveTheSameOutput)
{
    CaptureStdout();
    for (const char *byte = worked_example; *byte; ++byte) {
        feed(runner, std::string(1, *byte));
        EXPECT_LT(runner.parser.input_size, runner.parser.input_capacity);
    }
    EXPECT_EQ(GetCapturedStdout(), "[03] alpha: oops\nhello\n");
}

TEST_F(ProtocolTest, LinesAreShownOrHeldBackByTheirPrefix)
{
    const struct {
        std::string line, shown, held;
    } cases[] = {
        {"plain\n", "plain\n", ""},
        {"\n", "\n", ""},
        {"GBA: log\n", "", "log\n"},
        {"GBA: \n", "", "\n"},
        {"GBA: crlf\r\n", "", "crlf\r\n"},
        {"GBA Debug: debug\n", "", "debug\n"},
        {"GBA Debug: \n", "", "\n"},
        {"GBA Debug: :\n", "", ":\n"},
        {"GBA Debug: :B code\n", "", ":B code\n"},
        {"GBA Debug: :p lower\n", "", ":p lower\n"},
        {"GBA Debug:  :P\n", "", " :P\n"},
        {"GBA:no blank\n", "GBA:no blank\n", ""},
        {"gba: lower\n", "gba: lower\n", ""},
        {"GBA Debug:no blank\n", "GBA Debug:no blank\n", ""},
        {"GBA Debug:\n", "GBA Debug:\n", ""},
        {" GBA: indented\n", " GBA: indented\n", ""},
    };
    for (const auto &c : cases) {
        Runner fresh;
        EXPECT_EQ(printed(fresh, c.line), c.shown) << c.line;
        EXPECT_EQ(held(fresh), c.held) << c.line;
        EXPECT_EQ(fresh.counts->total, 0) << c.line;
    }
}

TEST_F(ProtocolTest, ResultCodesCountListAndReport)
{
    const struct {
        char code;
        std::vector<int32_t> tallies;  // passed, K, U, T, A, F, total
        TestList RunnerTallies::*list;
    } cases[] = {
        {'P', {1, 0, 0, 0, 0, 0, 1}, nullptr},
        {'K', {0, 1, 0, 0, 0, 0, 1}, nullptr},
        {'U', {0, 0, 1, 0, 0, 0, 1}, &RunnerTallies::known_failing_passing_tests},
        {'T', {0, 0, 0, 1, 0, 0, 1}, nullptr},
        {'A', {0, 0, 0, 0, 1, 0, 1}, &RunnerTallies::assumptions_failed_tests},
        {'F', {0, 0, 0, 0, 0, 1, 1}, &RunnerTallies::failed_tests},
    };
    for (const auto &c : cases) {
        Runner fresh;
        std::string result = std::string("GBA Debug: :") + c.code + " took 3 frames\n";
        EXPECT_EQ(printed(fresh, "GBA Debug: :Nbeta\nGBA Debug: :Lsrc/b.c:7\nGBA: log\n" + result),
                  "[03] beta:  took 3 frames\nlog\n")
            << c.code;
        EXPECT_EQ(tallies(fresh), c.tallies) << c.code;
        EXPECT_STREQ(fresh.parser.test_name, "WAITING...");
        if (c.list) {
            EXPECT_STREQ(((*fresh.counts).*c.list).test_names[0], "beta") << c.code;
            EXPECT_STREQ(((*fresh.counts).*c.list).filename_lines[0], "src/b.c:7") << c.code;
        }
    }
}

TEST_F(ProtocolTest, ResultsWithoutNameOrPosition)
{
    // No N line: the name is "WAITING..."; no L line: the last position, or none yet.
    EXPECT_EQ(printed(runner, "GBA Debug: :F\n"), "[03] WAITING...: \n");
    EXPECT_EQ(printed(runner, "GBA Debug: :N\nGBA Debug: :Lsrc/c.c:1\nGBA Debug: :Pok\n"), "[03] : ok\n");
    EXPECT_EQ(printed(runner, "GBA Debug: :Ngamma\nGBA Debug: :Anope\n"), "[03] gamma: nope\n");
    EXPECT_STREQ(runner.counts->failed_tests.test_names[0], "WAITING...");
    EXPECT_STREQ(runner.counts->failed_tests.filename_lines[0], "");
    EXPECT_STREQ(runner.counts->assumptions_failed_tests.test_names[0], "gamma");
    EXPECT_STREQ(runner.counts->assumptions_failed_tests.filename_lines[0], "src/c.c:1");
}

TEST_F(ProtocolTest, PlainOutputIsShownAtOnceAndHeldOutputAfterTheResult)
{
    EXPECT_EQ(printed(runner, "GBA: first\nplain\nGBA Debug: second\nGBA Debug: :Pdone\n"),
              "plain\n[03] WAITING...: done\nfirst\nsecond\n");
    // Held output that no result followed stays held.
    EXPECT_EQ(printed(runner, "GBA: after\n"), "");
    EXPECT_EQ(held(runner), "after\n");
}

TEST_F(ProtocolTest, HeldOutputHasItsAddressesNamed)
{
    std::vector<uint8_t> rom;
    runner.settings.symbol_table = test_rom_symbols(rom);
    EXPECT_EQ(printed(runner, "GBA: at <0x8000120>\nplain <0x8000120>\nGBA Debug: :F<0x8000120>\n"),
              "plain <0x8000120>\n[03] WAITING...: <0x8000120>\nat <TestFunc+0x20>\n");
}

// Plain lines are written in runs, each before the line that ends it is handled.
TEST_F(ProtocolTest, PlainLinesKeepTheirPlaceAmongResults)
{
    const struct {
        std::string chunk, shown;
    } cases[] = {
        {"a\nb\nGBA: held\nc\nGBA Debug: :Pok\nd\ne\nno line feed",
         "a\nb\nc\n[03] WAITING...: ok\nheld\nd\ne\n"},
        {"GBA Debug: :P1\nx\nGBA Debug: :P2\n", "[03] WAITING...: 1\nx\n[03] WAITING...: 2\n"},
        {"GBA Debug: :Nn\ny\nGBA Debug: :Ln.c:1\nz\n", "y\nz\n"},
    };
    for (const auto &c : cases) {
        Runner fresh;
        EXPECT_EQ(printed(fresh, c.chunk), c.shown) << c.chunk;
    }
}

// The result line and its held-back output are composed in memory before they are written:
// here far more than the first 4096 bytes, and longer once the addresses are named.
TEST_F(ProtocolTest, ALongResultIsShownWhole)
{
    std::vector<uint8_t> rom;
    runner.settings.symbol_table = test_rom_symbols(rom);
    std::string log, shown;
    for (int i = 0; i < 1000; ++i) {
        log += "GBA: call " + std::to_string(i) + " at <0x8000120>\n";
        shown += "call " + std::to_string(i) + " at <TestFunc+0x20>\n";
    }
    EXPECT_EQ(printed(runner, "GBA Debug: :Nlong\n" + log + "GBA Debug: :Pdone\n"),
              "[03] long: done\n" + shown);
    EXPECT_EQ(printed(runner, "GBA: short\nGBA Debug: :Pagain\n"), "[03] WAITING...: again\nshort\n");
}

TEST_F(ProtocolTest, AnIncompleteLineWaitsForItsLineFeed)
{
    EXPECT_EQ(printed(runner, "GBA Debug: :Nal"), "");
    EXPECT_EQ(input(runner), "GBA Debug: :Nal");
    EXPECT_STREQ(runner.parser.test_name, "WAITING...");
    EXPECT_EQ(printed(runner, "pha\nno line feed"), "");
    EXPECT_STREQ(runner.parser.test_name, "alpha");
    EXPECT_EQ(input(runner), "no line feed");
}

TEST_F(ProtocolTest, BuffersGrowByDoublingForLongLinesAndLongOutput)
{
    std::string long_line(10000, 'x');
    EXPECT_EQ(printed(runner, long_line + "\n"), long_line + "\n");
    EXPECT_EQ(runner.parser.input_capacity, 16384u);
    EXPECT_EQ(runner.parser.input_size, 0u);

    std::string log;
    for (int i = 0; i < 300; ++i)
        log += "GBA: line " + std::to_string(i) + " of the log\n";
    std::string shown;
    for (int i = 0; i < 300; ++i)
        shown += "line " + std::to_string(i) + " of the log\n";
    EXPECT_EQ(printed(runner, log + "GBA Debug: :P\n"), "[03] WAITING...: \n" + shown);
    EXPECT_EQ(runner.parser.held_capacity, 8192u);
}

TEST_F(ProtocolTest, NamesAndPositionsUpTo255Bytes)
{
    std::string name(255, 'n'), position(255, 'l');
    EXPECT_EQ(printed(runner, "GBA Debug: :N" + name + "\nGBA Debug: :L" + position + "\n"), "");
    EXPECT_EQ(runner.parser.test_name, name);
    EXPECT_EQ(runner.parser.position, position);
}

// The run's end is main's: it ends with status 2 (the end-to-end tests see it).
TEST_F(ProtocolTest, LongerNamesAndPositionsEndTheRun)
{
    std::string too_long(256, 'x');
    CaptureStderr();
    EXPECT_THROW(feed(runner, "GBA Debug: :N" + too_long + "\n"), RunEnded);
    EXPECT_EQ(GetCapturedStderr(), "test_name too long\n");
    Runner other;
    CaptureStderr();
    EXPECT_THROW(feed(other, "GBA Debug: :L" + too_long + "\n"), RunEnded);
    EXPECT_EQ(GetCapturedStderr(), "filename_line too long\n");
}

TEST_F(ProtocolTest, Only50FailuresAreListedButAllAreCounted)
{
    std::string stream;
    for (int i = 0; i < 51; ++i)
        stream += "GBA Debug: :Nt" + std::to_string(i) + "\nGBA Debug: :Lf.c:" + std::to_string(i) +
                  "\nGBA Debug: :F\n";
    CaptureStdout();
    feed(runner, stream);
    std::string output = GetCapturedStdout();
    EXPECT_EQ(output.substr(output.size() - 11), "[03] t50: \n");
    EXPECT_EQ(runner.counts->failed, 51);
    EXPECT_EQ(runner.counts->total, 51);
    EXPECT_STREQ(runner.counts->failed_tests.test_names[0], "t0");
    EXPECT_STREQ(runner.counts->failed_tests.test_names[49], "t49");
    EXPECT_STREQ(runner.counts->failed_tests.filename_lines[49], "f.c:49");
    // The 51st spilled into no neighbouring entry.
    EXPECT_STREQ(runner.counts->failed_tests.filename_lines[0], "f.c:0");
    EXPECT_STREQ(runner.counts->known_failing_passing_tests.test_names[0], "");
}

// Buffers that start small grow for a name of the longest length and for lines longer than
// they are, and the result keeps every byte.
TEST(ProtocolSmallBuffers, GrowForLongNamesAndLongLines)
{
    Runner runner(8, 16);
    std::string long_line(100, 'p');
    std::string stream = "GBA Debug: :N" + std::string(255, 'n') + "\n" + long_line +
                         "\nGBA: held\nGBA Debug: :F" + long_line + "\ntail";
    EXPECT_EQ(printed(runner, stream),
              long_line + "\n[07] " + std::string(255, 'n') + ": " + long_line + "\nheld\n");
    EXPECT_EQ(input(runner), "tail");
}

// A stream left in the middle of a test: its name, position and held-back line must not reach
// the result of the next stream that a fresh parser reads for the same runner.
TEST(ProtocolSmallBuffers, AFreshParserStartsFromNothing)
{
    Runner runner(8, 16);
    std::string unfinished = "GBA Debug: :Nold test\nGBA Debug: :Lold.c:1\nGBA: held\npartial";
    EXPECT_EQ(printed(runner, unfinished), "");
    free_parser(runner.parser);
    init_parser(runner.parser, 0, false, 16);
    EXPECT_EQ(printed(runner, "GBA Debug: :Pok\n"), "[07] WAITING...: ok\n");
}

std::vector<char> noise(size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<char> data(size);
    for (char &byte : data)
        byte = char(generator());
    return data;
}

// Bytes of any value, control characters and NUL included, go out as they came when no line
// carries a prefix.
TEST(ProtocolSmallBuffers, ArbitraryBytesPassThroughInSmallReads)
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
    Runner runner(8, 16);
    EXPECT_EQ(printed(runner, stream), stream.substr(0, complete));
    EXPECT_EQ(input(runner), stream.substr(complete));
}

// The runner's process ended: what its parser still held goes out as it came, then its last
// line with the line feed it lacked, and on standard error the line that names the test it died
// in, after the output before it.
// A runner that dies in a test leaves it failed: a result line names the death, the test is
// counted and listed, and standard error says that the runner's later tests did not run.
TEST(ProtocolEnd, HeldOutputAndTheLastLineThenTheRunnerIsNamed)
{
    const struct {
        std::string stream;
        bool no_color;
        int wait_status;
        std::string out, err;
        int32_t total;
        std::string listed;  // the failure listed, "position name", if any
    } cases[] = {
        {"GBA Debug: :Nfire\nGBA Debug: :Lsrc/fire.c:3\nGBA: held <0x8000120>\nlast words", false,
         W_EXITCODE(1, 0), "[03] fire: runner exited with status 1\nheld <0x8000120>\nlast words\n",
         "runner 3 exited with status 1 during test 'fire'; its later tests did not run\n", 1,
         "src/fire.c:3 fire"},
        {"GBA Debug: :Nfire\nGBA Debug: :Pok\n", false, W_EXITCODE(0, 0), "[03] fire: ok\n", "", 1, ""},
        {"GBA Debug: :Pok\nGBA: after\n\e[31mred", true, W_EXITCODE(0, SIGKILL),
         "[03] WAITING...: ok\nafter\nred\n", "runner 3 killed by signal 9 (Killed)\n", 1, ""},
        {"GBA Debug: :Nwater\n", false, W_EXITCODE(0, 0), "[03] water: runner exited with status 0\n",
         "runner 3 exited with status 0 during test 'water'; its later tests did not run\n", 1, " water"},
        {"GBA Debug: :Pok\nGBA Debug: :Nearth\n", false, W_EXITCODE(0, SIGSEGV),
         "[03] WAITING...: ok\n[03] earth: runner killed by signal 11 (Segmentation fault)\n",
         "runner 3 killed by signal 11 (Segmentation fault) during test 'earth'; its later tests did not "
         "run\n",
         2, " earth"},
    };
    for (const auto &c : cases) {
        Runner runner;
        runner.parser.no_color = c.no_color;
        CaptureStdout();
        CaptureStderr();
        feed(runner, c.stream);
        end_output(runner.parser, c.wait_status, runner.listeners);
        EXPECT_EQ(GetCapturedStdout(), c.out) << c.stream;
        EXPECT_EQ(GetCapturedStderr(), c.err) << c.stream;
        const RunnerTallies &counts = *runner.counts;
        EXPECT_EQ(counts.total, c.total) << c.stream;
        EXPECT_EQ(counts.failed, c.listed.empty() ? 0 : 1) << c.stream;
        if (counts.failed == 1) {
            EXPECT_EQ(std::string(counts.failed_tests.filename_lines[0]) + " " +
                          counts.failed_tests.test_names[0],
                      c.listed);
        }
    }
}

}  // namespace

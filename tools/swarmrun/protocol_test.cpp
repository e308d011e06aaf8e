#include "protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "state.h"
#include "symbols.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

struct RunnerDeleter {
    void operator()(Runner *runner) const
    {
        free(runner->input_buffer);
        free(runner->output_buffer);
        free(runner);
    }
};
using RunnerPtr = std::unique_ptr<Runner, RunnerDeleter>;

// A runner as the start-up prepares it.
RunnerPtr prepared_runner()
{
    RunnerPtr runner(static_cast<Runner *>(calloc(1, sizeof(Runner))));
    runner->input_buffer_capacity = 4096;
    runner->input_buffer = static_cast<char *>(malloc(4096));
    runner->output_buffer_capacity = 4096;
    runner->output_buffer = static_cast<char *>(malloc(4096));
    strcpy(runner->test_name, waiting_name);
    return runner;
}

// Runner 3 of 12, as in the poll loop: reads of at most the free space of input_buffer.
void feed(Runner &runner, const std::string &data)
{
    size_t fed = 0;
    do {
        size_t chunk = std::min(data.size() - fed, runner.input_buffer_capacity - runner.input_buffer_size);
        memcpy(runner.input_buffer + runner.input_buffer_size, data.data() + fed, chunk);
        runner.input_buffer_size += chunk;
        fed += chunk;
        handle_read(3, runner);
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
    return std::string(runner.output_buffer, runner.output_buffer_size);
}

std::vector<int32_t> tallies(const Runner &r)
{
    return {r.passed, r.known_failing, r.known_failing_passing, r.to_do, r.assumptions_failed,
            r.failed, r.total};
}

class ProtocolTest : public testing::Test {
protected:
    void SetUp() override
    {
        runners_digits = 2;
    }
    RunnerPtr runner = prepared_runner();
};

const char worked_example[] =
    "GBA Debug: :Nalpha\n"
    "GBA: hello\n"
    "GBA Debug: :Lsrc/a.c:10\n"
    "GBA Debug: :Foops\n";

TEST_F(ProtocolTest, WorkedExample)
{
    EXPECT_EQ(printed(*runner, "GBA Debug: :Nalpha\nGBA: hello\nGBA Debug: :Lsrc/a.c:10\n"), "");
    EXPECT_STREQ(runner->test_name, "alpha");
    EXPECT_EQ(printed(*runner, "GBA Debug: :Foops\n"), "[03] alpha: oops\nhello\n");
    EXPECT_EQ(tallies(*runner), (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_STREQ(runner->failed_tests.test_names[0], "alpha");
    EXPECT_STREQ(runner->failed_tests.filename_lines[0], "src/a.c:10");
    EXPECT_STREQ(runner->test_name, "WAITING...");
    EXPECT_STREQ(runner->filename_line, "src/a.c:10");
    EXPECT_EQ(runner->output_buffer_size, 0u);
}

// NO_COLOR: every line loses its SGR sequences before it is read, so names, positions, results
// and output come without them, and plain lines still go out in one run.
TEST_F(ProtocolTest, WithoutColourNothingCarriesSgrSequences)
{
    no_color = true;
    std::string shown = printed(*runner,
                                "\e[32mgreen\e[0m plain\n"
                                "second \e[1;4mplain\e[m\n"
                                "cursor \e[2K stays\n"
                                "GBA Debug: :N\e[1malpha\e[0m\n"
                                "GBA: \e[33mheld\e[0m\n"
                                "GBA Debug: :L\e[36msrc/a.c:10\e[0m\n"
                                "GBA Debug: :F\e[31moops\e[0m\n"
                                "\e[0mGBA: still plain: the class comes from the line as sent\n"
                                "\e[34mincomplete");
    no_color = false;
    EXPECT_EQ(shown,
              "green plain\nsecond plain\ncursor \e[2K stays\n"
              "[03] alpha: oops\nheld\n"
              "GBA: still plain: the class comes from the line as sent\n");
    EXPECT_STREQ(runner->failed_tests.test_names[0], "alpha");
    EXPECT_STREQ(runner->failed_tests.filename_lines[0], "src/a.c:10");
    // The incomplete line is the final phase's, as it came.
    EXPECT_EQ(std::string(runner->input_buffer, runner->input_buffer_size), "\e[34mincomplete");
}

TEST_F(ProtocolTest, ByteByByteReadsGiveTheSameOutput)
{
    CaptureStdout();
    for (const char *byte = worked_example; *byte; ++byte) {
        feed(*runner, std::string(1, *byte));
        EXPECT_LT(runner->input_buffer_size, runner->input_buffer_capacity);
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
        RunnerPtr fresh = prepared_runner();
        EXPECT_EQ(printed(*fresh, c.line), c.shown) << c.line;
        EXPECT_EQ(held(*fresh), c.held) << c.line;
        EXPECT_EQ(fresh->total, 0) << c.line;
    }
}

TEST_F(ProtocolTest, ResultCodesCountListAndReport)
{
    const struct {
        char code;
        std::vector<int32_t> tallies;  // passed, K, U, T, A, F, total
        TestList Runner::*list;
    } cases[] = {
        {'P', {1, 0, 0, 0, 0, 0, 1}, nullptr},
        {'K', {0, 1, 0, 0, 0, 0, 1}, nullptr},
        {'U', {0, 0, 1, 0, 0, 0, 1}, &Runner::known_failing_passing_tests},
        {'T', {0, 0, 0, 1, 0, 0, 1}, nullptr},
        {'A', {0, 0, 0, 0, 1, 0, 1}, &Runner::assumptions_failed_tests},
        {'F', {0, 0, 0, 0, 0, 1, 1}, &Runner::failed_tests},
    };
    for (const auto &c : cases) {
        RunnerPtr fresh = prepared_runner();
        std::string result = std::string("GBA Debug: :") + c.code + " took 3 frames\n";
        EXPECT_EQ(printed(*fresh, "GBA Debug: :Nbeta\nGBA Debug: :Lsrc/b.c:7\nGBA: log\n" + result),
                  "[03] beta:  took 3 frames\nlog\n")
            << c.code;
        EXPECT_EQ(tallies(*fresh), c.tallies) << c.code;
        EXPECT_STREQ(fresh->test_name, "WAITING...");
        if (c.list) {
            EXPECT_STREQ(((*fresh).*c.list).test_names[0], "beta") << c.code;
            EXPECT_STREQ(((*fresh).*c.list).filename_lines[0], "src/b.c:7") << c.code;
        }
    }
}

TEST_F(ProtocolTest, ResultsWithoutNameOrPosition)
{
    // No N line: the name is "WAITING..."; no L line: the last position, or none yet.
    EXPECT_EQ(printed(*runner, "GBA Debug: :F\n"), "[03] WAITING...: \n");
    EXPECT_EQ(printed(*runner, "GBA Debug: :N\nGBA Debug: :Lsrc/c.c:1\nGBA Debug: :Pok\n"), "[03] : ok\n");
    EXPECT_EQ(printed(*runner, "GBA Debug: :Ngamma\nGBA Debug: :Anope\n"), "[03] gamma: nope\n");
    EXPECT_STREQ(runner->failed_tests.test_names[0], "WAITING...");
    EXPECT_STREQ(runner->failed_tests.filename_lines[0], "");
    EXPECT_STREQ(runner->assumptions_failed_tests.test_names[0], "gamma");
    EXPECT_STREQ(runner->assumptions_failed_tests.filename_lines[0], "src/c.c:1");
}

TEST_F(ProtocolTest, PlainOutputIsShownAtOnceAndHeldOutputAfterTheResult)
{
    EXPECT_EQ(printed(*runner, "GBA: first\nplain\nGBA Debug: second\nGBA Debug: :Pdone\n"),
              "plain\n[03] WAITING...: done\nfirst\nsecond\n");
    // Held output that no result followed stays held.
    EXPECT_EQ(printed(*runner, "GBA: after\n"), "");
    EXPECT_EQ(held(*runner), "after\n");
}

TEST_F(ProtocolTest, HeldOutputHasItsAddressesNamed)
{
    std::ifstream file(TESTROM_ELF, std::ios::binary);
    std::vector<uint8_t> rom(std::istreambuf_iterator<char>(file), {});
    symbol_table = build_symbol_table(rom.data(), rom.size());
    EXPECT_EQ(printed(*runner, "GBA: at <0x8000120>\nplain <0x8000120>\nGBA Debug: :F<0x8000120>\n"),
              "plain <0x8000120>\n[03] WAITING...: <0x8000120>\nat <TestFunc+0x20>\n");
    free(symbol_table.symbols);
    symbol_table = {};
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
        RunnerPtr fresh = prepared_runner();
        EXPECT_EQ(printed(*fresh, c.chunk), c.shown) << c.chunk;
    }
}

// The result line and its held-back output are composed in memory before they are written:
// here far more than the first 4096 bytes, and longer once the addresses are named.
TEST_F(ProtocolTest, ALongResultIsShownWhole)
{
    std::ifstream file(TESTROM_ELF, std::ios::binary);
    std::vector<uint8_t> rom(std::istreambuf_iterator<char>(file), {});
    symbol_table = build_symbol_table(rom.data(), rom.size());
    std::string log, shown;
    for (int i = 0; i < 1000; ++i) {
        log += "GBA: call " + std::to_string(i) + " at <0x8000120>\n";
        shown += "call " + std::to_string(i) + " at <TestFunc+0x20>\n";
    }
    EXPECT_EQ(printed(*runner, "GBA Debug: :Nlong\n" + log + "GBA Debug: :Pdone\n"),
              "[03] long: done\n" + shown);
    EXPECT_EQ(printed(*runner, "GBA: short\nGBA Debug: :Pagain\n"), "[03] WAITING...: again\nshort\n");
    free(symbol_table.symbols);
    symbol_table = {};
}

TEST_F(ProtocolTest, AnIncompleteLineWaitsForItsLineFeed)
{
    EXPECT_EQ(printed(*runner, "GBA Debug: :Nal"), "");
    EXPECT_EQ(std::string(runner->input_buffer, runner->input_buffer_size), "GBA Debug: :Nal");
    EXPECT_STREQ(runner->test_name, "WAITING...");
    EXPECT_EQ(printed(*runner, "pha\nno line feed"), "");
    EXPECT_STREQ(runner->test_name, "alpha");
    EXPECT_EQ(std::string(runner->input_buffer, runner->input_buffer_size), "no line feed");
}

TEST_F(ProtocolTest, BuffersGrowByDoublingForLongLinesAndLongOutput)
{
    std::string long_line(10000, 'x');
    EXPECT_EQ(printed(*runner, long_line + "\n"), long_line + "\n");
    EXPECT_EQ(runner->input_buffer_capacity, 16384u);
    EXPECT_EQ(runner->input_buffer_size, 0u);

    std::string log;
    for (int i = 0; i < 300; ++i)
        log += "GBA: line " + std::to_string(i) + " of the log\n";
    std::string shown;
    for (int i = 0; i < 300; ++i)
        shown += "line " + std::to_string(i) + " of the log\n";
    EXPECT_EQ(printed(*runner, log + "GBA Debug: :P\n"), "[03] WAITING...: \n" + shown);
    EXPECT_EQ(runner->output_buffer_capacity, 8192u);
}

TEST_F(ProtocolTest, NamesAndPositionsUpTo255Bytes)
{
    std::string name(255, 'n'), position(255, 'l');
    EXPECT_EQ(printed(*runner, "GBA Debug: :N" + name + "\nGBA Debug: :L" + position + "\n"), "");
    EXPECT_EQ(runner->test_name, name);
    EXPECT_EQ(runner->filename_line, position);
}

TEST_F(ProtocolTest, LongerNamesAndPositionsEndTheProgram)
{
    std::string too_long(256, 'x');
    EXPECT_EXIT(feed(*runner, "GBA Debug: :N" + too_long + "\n"), testing::ExitedWithCode(2),
                "^test_name too long\n$");
    EXPECT_EXIT(feed(*runner, "GBA Debug: :L" + too_long + "\n"), testing::ExitedWithCode(2),
                "^filename_line too long\n$");
}

TEST_F(ProtocolTest, Only50FailuresAreListedButAllAreCounted)
{
    std::string stream;
    for (int i = 0; i < 51; ++i)
        stream += "GBA Debug: :Nt" + std::to_string(i) + "\nGBA Debug: :Lf.c:" + std::to_string(i) +
                  "\nGBA Debug: :F\n";
    CaptureStdout();
    feed(*runner, stream);
    std::string output = GetCapturedStdout();
    EXPECT_EQ(output.substr(output.size() - 11), "[03] t50: \n");
    EXPECT_EQ(runner->failed, 51);
    EXPECT_EQ(runner->total, 51);
    EXPECT_STREQ(runner->failed_tests.test_names[0], "t0");
    EXPECT_STREQ(runner->failed_tests.test_names[49], "t49");
    EXPECT_STREQ(runner->failed_tests.filename_lines[49], "f.c:49");
    // The 51st spilled into no neighbouring entry.
    EXPECT_STREQ(runner->failed_tests.filename_lines[0], "f.c:0");
    EXPECT_STREQ(runner->known_failing_passing_tests.test_names[0], "");
}

}  // namespace

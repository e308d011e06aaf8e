/*
 * Runs the fuzzers' entry points on fixed inputs and seeded noise, so that ordinary tests exercise
 * them too. The entries return 0 on every path, so that check mostly proves that the call came
 * back without a crash. The protocol tests go further and compare what was printed to standard
 * output.
 */
#include "fuzz_entry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "state.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

const uint8_t *bytes(const std::string &text)
{
    return reinterpret_cast<const uint8_t *>(text.data());
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on each
// run and a failing seed can be replayed.
std::vector<uint8_t> noise(size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<uint8_t> data(size);
    for (uint8_t &byte : data)
        byte = uint8_t(generator());
    return data;
}

TEST(FuzzEntryTest, SymbolTableEntryOnTheRomItsCutsAndNoise)
{
    std::ifstream file(TESTROM_ELF, std::ios::binary);
    std::vector<uint8_t> rom(std::istreambuf_iterator<char>(file), {});
    ASSERT_GT(rom.size(), 52u);
    EXPECT_EQ(fuzz_build_symbol_table(rom.data(), rom.size()), 0);
    for (size_t size : {0, 3, 4, 51, 52, 1000}) {
        std::vector<uint8_t> cut(rom.begin(), rom.begin() + ptrdiff_t(size));
        EXPECT_EQ(fuzz_build_symbol_table(cut.data(), cut.size()), 0) << size;
    }
    // Random section headers behind a valid magic.
    for (unsigned seed = 0; seed < 50; ++seed) {
        std::vector<uint8_t> data = noise(4096, seed);
        std::copy(rom.begin(), rom.begin() + 4, data.begin());
        EXPECT_EQ(fuzz_build_symbol_table(data.data(), data.size()), 0) << seed;
    }
    // The entry builds and frees a table of its own, so the shared one must still be unset.
    EXPECT_EQ(symbol_table.symbols, nullptr);
}

TEST(FuzzEntryTest, FilterEntryOnPatternFragments)
{
    // The literal holding a NUL is split because \0 directly before 00 would be read as the single
    // octal escape \000. Its length is given, 7 + 1 + 3 = 11, because a string built from the
    // pointer alone would stop at the NUL.
    for (const std::string &text : {std::string(), std::string("<0x"), std::string("<0x8000080>"),
                                    std::string("<0xfffff00> <0x-000001> <0x  0x10> <0x7fffffff"),
                                    std::string("<0x8000\0"
                                                "00>",
                                                11),
                                    std::string(4000, '<')}) {
        EXPECT_EQ(fuzz_fprint_buffer(bytes(text), text.size()), 0) << text;
    }
    std::vector<uint8_t> data = noise(4096, 1);
    EXPECT_EQ(fuzz_fprint_buffer(data.data(), data.size()), 0);
    EXPECT_EQ(symbol_table.symbols, nullptr);
}

TEST(FuzzEntryTest, ProtocolEntryGrowsItsSmallBuffers)
{
    std::string long_line(100, 'p');
    // A name of 255 bytes is the longest the entry lets through; with buffers that start at 16
    // bytes, the name and the long lines force them to grow.
    std::string stream = "GBA Debug: :N" + std::string(255, 'n') + "\n" + long_line +
                         "\nGBA: held\nGBA Debug: :F" + long_line + "\ntail";
    CaptureStdout();
    EXPECT_EQ(fuzz_handle_read(bytes(stream), stream.size()), 0);
    // The plain line comes out first, the held line only after the result, without its "GBA: ",
    // and the tail not at all, as no line feed ends it.
    EXPECT_EQ(GetCapturedStdout(),
              long_line + "\n[07] " + std::string(255, 'n') + ": " + long_line + "\nheld\n");
}

TEST(FuzzEntryTest, ProtocolEntryStartsEveryStreamAfresh)
{
    // A stream left in the middle of a test: its name, position and held-back line must not
    // reach the next stream's result.
    std::string unfinished = "GBA Debug: :Nold test\nGBA Debug: :Lold.c:1\nGBA: held\npartial";
    std::string result = "GBA Debug: :Pok\n";
    CaptureStdout();
    EXPECT_EQ(fuzz_handle_read(bytes(unfinished), unfinished.size()), 0);
    EXPECT_EQ(fuzz_handle_read(bytes(result), result.size()), 0);
    // The first stream prints nothing, since its held line never meets a result. The second names
    // no test, so its result carries the waiting name that each call copies in.
    EXPECT_EQ(GetCapturedStdout(), "[07] WAITING...: ok\n");
}

TEST(FuzzEntryTest, ProtocolEntrySkipsStreamsThatWouldEndTheProgram)
{
    for (char code : {'N', 'L'}) {
        // One byte more than the longest accepted name. The x line comes first to show that the
        // whole stream is checked before any of it is fed: not even x is printed.
        std::string stream = "x\nGBA Debug: :" + std::string(1, code) + std::string(256, 'n') + "\n";
        CaptureStdout();
        EXPECT_EQ(fuzz_handle_read(bytes(stream), stream.size()), 0);
        EXPECT_EQ(GetCapturedStdout(), "") << code;
    }
    std::vector<uint8_t> data = noise(8192, 2);
    CaptureStdout();
    EXPECT_EQ(fuzz_handle_read(data.data(), data.size()), 0);
    // What noise prints is not compared, but the capture still has to be ended to give standard
    // output back.
    GetCapturedStdout();
}

}  // namespace

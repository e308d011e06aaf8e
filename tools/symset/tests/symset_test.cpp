// symset run as the runner's child runs it: on a copy of the linked test ROM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/program.h"
#include "testsupport/temp_dir.h"
#include "testsupport/text.h"

namespace {

// Gives each test a fresh copy of the ROM to patch, at rom_path, and keeps the unpatched bytes in
// original to compare with.
class SymsetTest : public TempDirTest {
protected:
    void SetUp() override
    {
        original = read_file(TESTROM_ELF);
        ASSERT_FALSE(original.empty());
        rom_path = write_file("rom.elf", original);
    }

    Outcome run(std::vector<std::string> args)
    {
        args.insert(args.begin(), SYMSET_BIN);
        return run_program({args});
    }

    // Where the ROM holds gTestRunnerN and gTestRunnerI: .data starts with their initial
    // values 0x11 and 0x22, then zeros up to gTestBuffer.
    size_t runner_bytes() const
    {
        // The pattern is 17 bytes: the two values, 14 zeros and 0x33. The zeros are built by
        // count, because a literal converted to a string would end at its first zero byte.
        size_t at = original.find(std::string("\x11\x22") + std::string(14, '\0') + "\x33");
        EXPECT_NE(at, std::string::npos);
        // A second 0x11 0x22 pair further on would leave it open which one belongs to the symbols.
        EXPECT_EQ(original.find("\x11\x22", at + 1), std::string::npos);
        return at;
    }

    std::string rom_path, original;
};

TEST_F(SymsetTest, WritesEachByteInPlaceAndNothingElse)
{
    Outcome result = run({rom_path, "gTestRunnerN", "\\x08", "gTestRunnerI", "\\x05"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");  // standard output is the runner's pipe
    EXPECT_EQ(result.err, "");
    // The offsets are searched in original, which stays unpatched, so they can still be found
    // after the writes. Any other changed byte breaks the whole-file comparison.
    std::string expected = original;
    expected[runner_bytes()] = '\x08';
    expected[runner_bytes() + 1] = '\x05';
    EXPECT_EQ(read_file(rom_path), expected);

    // Runs on the file already patched and names one symbol twice: 0xff is written first and 0x1f
    // over it, so the last value stays, while gTestRunnerN keeps 0x08.
    EXPECT_EQ(run({rom_path, "gTestRunnerI", "\\xFF", "gTestRunnerI", "\\x1f"}).status, 0);
    expected[runner_bytes() + 1] = '\x1f';
    EXPECT_EQ(read_file(rom_path), expected);
}

TEST_F(SymsetTest, FailuresSayWhatIsWrongAndLeaveTheFileAsItWas)
{
    write_file("text", "not an ELF file at all\n");
    const std::string usage = "usage: symset ELF NAME \\xNN [NAME \\xNN ...]\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{}, 2, usage},
        {{rom_path}, 2, usage},
        {{rom_path, "gTestRunnerN"}, 2, usage},
        {{rom_path, "gTestRunnerN", "\\x01", "gTestRunnerI"}, 2, usage},
        {{rom_path, "gTestRunnerN", "\\x1"},
         1,
         "symset: bad value '\\x1' for gTestRunnerN: expected a backslash, x and two hexadecimal "
         "digits\n"},
        {{rom_path, "gTestRunnerN", "\\x01", "gTestRunnerI", "8"},
         1,
         "symset: bad value '8' for gTestRunnerI: expected a backslash, x and two hexadecimal "
         "digits\n"},
        {{dir + "/missing.elf", "gTestRunnerN", "\\x01"},
         1,
         "symset: cannot open " + dir + "/missing.elf: No such file or directory\n"},
        {{dir, "gTestRunnerN", "\\x01"}, 1, "symset: cannot open " + dir + ": Is a directory\n"},
        {{dir + "/text", "gTestRunnerN", "\\x01"}, 1, "symset: " + dir + "/text: not an ELF file\n"},
        {{rom_path, "gTestRunnerN", "\\x01", "gMissing", "\\x02"},
         1,
         "symset: " + rom_path + ": symbol 'gMissing' not found\n"},
        {{rom_path, "gTestRunnerN", "\\x01", "gFrameCounter", "\\x02"},
         1,
         "symset: " + rom_path + ": symbol 'gFrameCounter' has no storage in the file\n"},
    };
    // The cases share one ROM, so a byte left behind by a failure shows in the comparison after
    // it. The last two name a good symbol first, which would be written if lookup and writing
    // alternated.
    for (const auto &c : cases) {
        Outcome result = run(c.args);
        // back() needs a non-empty list, and the first case has no arguments.
        std::string what = c.args.empty() ? "no arguments" : c.args.back();
        EXPECT_EQ(result.status, c.status) << what;
        EXPECT_EQ(result.out, "") << what;
        EXPECT_EQ(result.err, c.err) << what;
        EXPECT_EQ(read_file(rom_path), original) << what;
    }
    EXPECT_EQ(read_file(dir + "/text"), "not an ELF file at all\n");
}

}  // namespace

// The folder builds alone, as a game builds it: copied outside the repository and built by its
// own Makefile from the sources the CMake build compiles, into a symset that patches a ROM.
#include <gtest/gtest.h>

#include "testsupport/folder_build.h"
#include "testsupport/program.h"
#include "testsupport/text.h"

namespace {

TEST(SymsetFolder, BuildsAloneFromTheSourcesOfTheCMakeBuild)
{
    FolderCopy copy(TOOL_FOLDER);
    ASSERT_NO_FATAL_FAILURE(build_alone(copy, TOOL_SOURCES));
    Outcome usage = run_program({{copy.program}});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "usage: symset ELF NAME \\xNN [NAME \\xNN ...]\n");

    // The same bytes as the CMake build's symset writes.
    std::string rom = copy.write("rom.elf", read_file(TESTROM_ELF));
    std::string expected = copy.write("expected.elf", read_file(TESTROM_ELF));
    EXPECT_EQ(run_program({{copy.program, rom, "gTestRunnerN", "\\x08", "gTestRunnerI", "\\x05"}}).status, 0);
    EXPECT_EQ(run_program({{SYMSET_BIN, expected, "gTestRunnerN", "\\x08", "gTestRunnerI", "\\x05"}}).status,
              0);
    EXPECT_EQ(read_file(rom), read_file(expected));
    EXPECT_NE(read_file(rom), read_file(TESTROM_ELF));
    expect_clean_leaves_the_copy(copy);
}

}  // namespace

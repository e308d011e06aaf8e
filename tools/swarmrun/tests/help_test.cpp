// --help and --version, alone on the command line; every other command line, these words
// among others included, is read as a run's arguments.
#include <gtest/gtest.h>

#include "testsupport/command_line.h"

namespace {

const std::string bin = SWARMRUN_BIN;
const std::string usage = "usage " + bin + " mgba-rom-test objcopy rom\n";

TEST(HelpAndVersion, AnswerOnStandardOutput)
{
    expect_help(bin, "swarmrun",
                {"EXECUTOR OBJCOPY ROM.elf", "tools/symset/symset", "MAKEFLAGS", "MAKE_TERMOUT", "NO_COLOR",
                 "SWARMRUN_JUNIT", "SWARMRUN_SHARD", "SWARMRUN_TESTS", "SWARMRUN_LIST", "SWARMRUN_SLOWEST",
                 "SWARMRUN_BUDGET", "failed-tests", "ROMTEST_FRAME_LIMIT", "merge-reports", "--version"},
                2);
    expect_version(bin, "swarmrun");
}

TEST(HelpAndVersion, OtherCommandLinesAreReadAsARunsArguments)
{
    expect_answers(
        bin,
        {
            {{"--help", "x"}, "", usage, 2},
            {{"--version", "x"}, "", usage, 2},
            {{"--version", "--help"}, "", usage, 2},
            {{"-h"}, "", usage, 2},
            // The executor is named --help, and the ROM does not exist.
            {{"--help", "objcopy", "missing.elf"}, "", "open elffd failed: No such file or directory\n", 2},
        });
}

}  // namespace

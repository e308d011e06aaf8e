// The executor's --help and --version, alone on the command line; every other command line,
// these words among others included, goes to the option parser, which knows neither.
#include <gtest/gtest.h>

#include "testsupport/command_line.h"

namespace {

const std::string bin = EXECUTOR_BIN;
const std::string usage =
    "usage: " + bin + " [-l MASK] [-C KEY=VALUE]... [-R REGISTER] [-F FRAMES] [--list] ROM\n";

TEST(ExecutorHelpAndVersion, AnswerOnStandardOutput)
{
    expect_help(bin, "romtest-executor",
                {"[-l MASK] [-C KEY=VALUE]... [-R REGISTER] [-F FRAMES] [--list] ROM", "ROMTEST_FRAME_LIMIT",
                 "--version"},
                2);
    expect_version(bin, "romtest-executor");
}

TEST(ExecutorHelpAndVersion, OtherCommandLinesGoToTheOptionParser)
{
    expect_answers(bin,
                   {
                       {{"--help", "rom.elf"}, "", usage, 2},
                       {{"--version", "rom.elf"}, "", usage, 2},
                       {{"--help", "--version"}, "", usage, 2},
                       {{"-h"}, "", usage, 2},
                       {{"--"}, "", usage, 2},
                       {{"-F", "--help"}, "", bin + ": -F needs a frame count above 0, not '--help'\n", 2},
                   });
}

}  // namespace

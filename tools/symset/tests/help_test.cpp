// --help and --version, alone on the command line; every other command line, these words
// among others included, is read as a patch's arguments.
#include <gtest/gtest.h>

#include "testsupport/command_line.h"

namespace {

const std::string bin = SYMSET_BIN;
const std::string usage = "usage: symset ELF NAME \\xNN [NAME \\xNN ...]\n";

TEST(HelpAndVersion, AnswerOnStandardOutput)
{
    expect_help(bin, "symset", {"ELF NAME \\xNN [NAME \\xNN ...]", "--version"}, 1);
    expect_version(bin, "symset");
}

TEST(HelpAndVersion, OtherCommandLinesAreReadAsAPatchsArguments)
{
    expect_answers(bin, {
                            {{"--help", "x"}, "", usage, 2},
                            {{"--help", "--version"}, "", usage, 2},
                            {{"-h"}, "", usage, 2},
                            {{"--"}, "", usage, 2},
                            // The file to patch is named --version.
                            {{"--version", "NAME", "\\x01"},
                             "",
                             "symset: cannot open --version: No such file or directory\n",
                             1},
                        });
}

}  // namespace

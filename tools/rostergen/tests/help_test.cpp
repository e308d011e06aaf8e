// --help and --version, alone on the command line; every other command line, these words
// among others included, goes to the option parser, which knows neither.
#include <gtest/gtest.h>

#include "testsupport/command_line.h"

namespace {

const std::string bin = ROSTERGEN_BIN;
const std::string usage = "Usage: " + bin + " -o <output> <source>\n";
const std::string bad_dash = bin + ": invalid option -- '-'\nunknown option '-'\n" + usage;
const std::string bad_h = bin + ": invalid option -- 'h'\nunknown option 'h'\n" + usage;

TEST(HelpAndVersion, AnswerOnStandardOutput)
{
    expect_help(bin, "rostergen", {"[-i NAME] -o OUTPUT SOURCE", "-i NAME", "-o OUTPUT", "--version"}, 1);
    expect_version(bin, "rostergen");
}

TEST(HelpAndVersion, OtherCommandLinesGoToTheOptionParser)
{
    expect_answers(bin, {
                            {{"--help", "extra"}, "", bad_dash, 1},
                            {{"--help", "--version"}, "", bad_dash, 1},
                            {{"--version", "-o", "out", "src"}, "", bad_dash, 1},
                            {{"-o", "out", "--help"}, "", bad_dash, 1},
                            {{"--helpx"}, "", bad_dash, 1},
                            {{"-h"}, "", bad_h, 1},
                            {{"-help"}, "", bad_h, 1},
                            {{"--"}, "", usage, 1},
                            // The output is named --help, and the source does not exist.
                            {{"-o", "--help", "src"}, "", "could not open 'src' for reading\n", 1},
                        });
}

}  // namespace

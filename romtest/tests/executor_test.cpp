// The executor run on small fixture ROMs: which log lines it prints, the exit
// status it takes from a register, and how it ends a hung ROM or a bad command line.

#include "run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string executor = EXECUTOR_BIN;
const std::string levels = ROM_DIR "/levels.elf";          // "level 0" to "level 4", then exit(7)
const std::string levels_256 = ROM_DIR "/levels_256.elf";  // the same, then exit(256)
const std::string hang = ROM_DIR "/hang.elf";              // never exits

struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
};

void expect_run(const Case &c)
{
    std::vector<std::string> argv = {executor};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProgramRun run = run_program(argv);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

const std::string all_four =
    "GBA Debug: level 0\nGBA Debug: level 1\nGBA Debug: level 2\nGBA Debug: level 3\n";

TEST(Executor, PrintsTheLinesTheFilterPassesAndExitsWithTheRegister)
{
    const Case cases[] = {
        {{"-l15", "-ClogLevel.gba.dma=16", "-Rr0", levels}, all_four, "", 7},
        {{"-l8", "-Rr0", levels}, "GBA Debug: level 3\n", "", 7},
        {{"-l0", "-Rr0", levels}, "", "", 7},
        {{"-l31", "-ClogLevel.gba.debug=6", "-Rr0", levels},
         "GBA Debug: level 1\nGBA Debug: level 2\n",
         "",
         7},
        {{"-l15", levels}, all_four, "", 0},
        {{"-l0", "-Rr0", levels_256}, "", "", 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[c.args.size() - 2]);
        expect_run(c);
    }
}

TEST(Executor, StopsAHungRomAtTheFrameLimit)
{
    expect_run(
        {{"-Rr0", "-F", "30", hang}, "", executor + ": " + hang + ": no exit after 30 frames, stopped\n", 2});
}

TEST(Executor, RejectsABadCommandLineOrRom)
{
    const std::string usage =
        "usage: " + executor + " [-l MASK] [-C KEY=VALUE]... [-R REGISTER] [-F FRAMES] ROM\n";
    const Case cases[] = {
        {{}, "", usage, 2},
        {{levels, levels}, "", usage, 2},
        {{"-x", levels}, "", usage, 2},
        {{"-l"}, "", usage, 2},
        {{"-l", "x", levels}, "", executor + ": -l needs a log level mask from 0 to 127, not 'x'\n", 2},
        {{"-l", "128", levels}, "", executor + ": -l needs a log level mask from 0 to 127, not '128'\n", 2},
        {{"-C", "logLevel", levels}, "", executor + ": -C needs KEY=VALUE, not 'logLevel'\n", 2},
        {{"-C", "=16", levels}, "", executor + ": -C needs KEY=VALUE, not '=16'\n", 2},
        {{"-F", "0", levels}, "", executor + ": -F needs a frame count above 0, not '0'\n", 2},
        {{"-R", "r16", levels}, "", executor + ": -R r16: no such register\n", 2},
        {{"/nonexistent.elf"}, "", executor + ": /nonexistent.elf: not a ROM the emulator can run\n", 2},
        {{TESTDATA_DIR "/not_a_rom.txt"},
         "",
         executor + ": " TESTDATA_DIR "/not_a_rom.txt: not a ROM the emulator can run\n",
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        expect_run(c);
    }
}

}  // namespace

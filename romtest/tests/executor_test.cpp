// The executor run on small fixture ROMs: which log lines it prints, the exit
// status it takes from a register once the ROM has sent its exit marker and parked,
// and how it ends a ROM that hangs, restarts or runs into an undefined instruction,
// or a bad command line.

#include "testsupport/program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string executor = EXECUTOR_BIN;
const std::string levels = ROM_DIR "/levels.elf";          // "level 0" to "level 4", then exit(7)
const std::string levels_256 = ROM_DIR "/levels_256.elf";  // the same, then exit(256)
const std::string hang = ROM_DIR "/hang.elf";              // never exits
const std::string parked = ROM_DIR "/parked.elf";          // prints "exit", parks without the marker
const std::string slow_tests = ROM_DIR "/slow_tests.elf";  // 64 passing tests of 5 frames each
const std::string restart = ROM_DIR "/restart.elf";        // prints "started", calls a null pointer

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
    Outcome run = run_program({argv});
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

std::string stopped(const std::string &rom, const std::string &reason)
{
    return executor + ": " + rom + ": " + reason + ", stopped\n";
}

// A loop that is no branch to itself, and a branch to itself that the exit marker did
// not announce: neither is an exit, however long the ROM stays in it.
TEST(Executor, StopsAHungRomAtTheFrameLimit)
{
    const Case cases[] = {
        {{"-Rr0", "-F", "30", hang}, "", stopped(hang, "hung: no test result or exit within 30 frames"), 2},
        {{"-Rr0", "-F", "30", parked},
         "GBA Debug: exit\n",
         stopped(parked, "hung: no test result or exit within 30 frames"),
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.back());
        expect_run(c);
    }
}

size_t count(const std::string &text, const std::string &line)
{
    size_t n = 0;
    for (size_t at = 0; (at = text.find(line, at)) != std::string::npos; at += line.size())
        ++n;
    return n;
}

// The slow suite takes over 320 frames; the limit holds between two results, whether
// the results are shown or not.
TEST(Executor, TheFrameLimitCountsFromTheLastResult)
{
    for (const char *mask : {"-l15", "-l0"}) {
        SCOPED_TRACE(mask);
        Outcome run = run_program({{executor, mask, "-Rr0", "-F", "10", slow_tests}});
        EXPECT_EQ(count(run.out, "GBA Debug: :PPASS\n"), std::string(mask) == "-l0" ? 0u : 64u);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
    // Each test takes more than 4 frames: each fails as hung, once, and the next one runs.
    Outcome run = run_program({{executor, "-l15", "-Rr0", "-F", "4", slow_tests}});
    EXPECT_EQ(count(run.out, "GBA Debug: :Nslow_"), 64u);
    EXPECT_EQ(count(run.out, "GBA Debug: :Nslow_77\n"), 1u);
    EXPECT_EQ(count(run.out, "GBA Debug: :FFAIL: hung\n"), 64u);
    EXPECT_EQ(count(run.out, "PASS"), 0u);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

// A jump through a null pointer lands on the BIOS's reset code, which starts the ROM
// again: it is stopped before the start-up runs a second time. With the BIOS's own
// start-up skipped, the core's reset is what branches to the entry point.
TEST(Executor, StopsARomThatRestarts)
{
    for (const char *bios : {"-CskipBios=0", "-CskipBios=1"}) {
        SCOPED_TRACE(bios);
        expect_run({{"-l15", bios, "-Rr0", restart},
                    "GBA Debug: started\n",
                    stopped(restart, "restarted at its entry point 0x08000000"),
                    2});
    }
}

// The ROM prints the instruction's address before it runs it; nothing runs after it.
TEST(Executor, StopsAtAnUndefinedInstruction)
{
    const struct {
        std::string rom;
        std::string instruction;
    } cases[] = {
        {ROM_DIR "/undefined_arm.elf", "undefined ARM instruction 0xe7f000f0"},
        {ROM_DIR "/undefined_thumb.elf", "undefined Thumb instruction 0xde00"},
    };
    const std::string printed = "GBA Debug: undefined instruction at ";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rom);
        Outcome run = run_program({{executor, "-l15", "-Rr0", c.rom}});
        ASSERT_EQ(run.out.rfind(printed, 0), 0u) << run.out;
        std::string address = run.out.substr(printed.size(), run.out.find('\n') - printed.size());
        EXPECT_EQ(run.out, printed + address + "\n");
        EXPECT_EQ(run.err, stopped(c.rom, c.instruction + " at " + address));
        EXPECT_EQ(run.status, 2);
    }
}

TEST(Executor, RejectsABadCommandLineOrRom)
{
    const std::string usage =
        "usage: " + executor + " [-l MASK] [-C KEY=VALUE]... [-R REGISTER] [-F FRAMES] [--list] ROM\n";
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

// --list prints what a run would select, one test a line, in ROM order, and runs nothing.
TEST(Executor, ListsTheSelectedTestsOfAKitRom)
{
    const std::string prefixed = "romtest/tests/fixtures/prefixed_tests.c";
    const struct {
        const char *rom;
        std::string selection;
        std::string out;
    } cases[] = {
        {"romtest_unfiltered.elf", "rng_below -=rng_below_one_is_always_zero",
         "rng_below_maps_the_high_bits\tromtest/rom/game/rng_test.c:33\n"
         "rng_below_covers_every_value_and_no_more\tromtest/rom/game/rng_test.c:44\n"},
        {"romtest_unfiltered.elf", "*_roll =fixed_lerp_interpolates_between_ends",
         "damage_grows_with_the_roll\tromtest/rom/game/damage_test.c:74\n"
         "fixed_lerp_interpolates_between_ends\tromtest/rom/game/fixed_test.c:81\n"},
        {"romtest_unfiltered.elf", "no_such_test", ""},
        // Built with the prefix alpha: the run-time selection chooses among its tests.
        {"prefix_alpha.elf", "",
         "alpha_first\t" + prefixed + ":7\nalpha_second\t" + prefixed + ":9\nalpha\t" + prefixed +
             ":12\nalpha_third\t" + prefixed + ":13\nalpha_fourth\t" + prefixed + ":15\nalphabet\t" +
             prefixed + ":16\n"},
        {"prefix_alpha.elf", "alpha_f -=alpha_fourth beta", "alpha_first\t" + prefixed + ":7\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.rom) + " " + c.selection);
        Outcome run = run_program({.argv = {executor, "--list", ROM_DIR "/" + std::string(c.rom)},
                                   .env = {"SWARMRUN_TESTS=" + c.selection}});
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// A ROM without the kit's runner cannot have its tests picked, listed or measured: asked to,
// the executor says so in one line and runs nothing.
TEST(Executor, RefusesWhatOnlyAKitRomCanDoForAnyOther)
{
    const std::string own = ROM_DIR "/hand_written_results.elf";
    const std::string text = TESTDATA_DIR "/not_a_rom.txt";
    const std::string needs = " needs a ROM built on this executor's test kit (";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string err;
    } cases[] = {
        {{"-l15", own},
         {"SWARMRUN_TESTS=a_"},
         executor + ": " + own + ": SWARMRUN_TESTS" + needs + "no gTestContract)\n"},
        {{"-l15", own},
         {"SWARMRUN_BUDGET=1000"},
         executor + ": " + own + ": SWARMRUN_BUDGET" + needs + "no gTestContract)\n"},
        {{"--list", own}, {}, executor + ": " + own + ": --list" + needs + "no gTestContract)\n"},
        {{"--list", text}, {}, executor + ": " + text + ": --list" + needs + "not an ELF file)\n"},
        {{"-l15", own},
         {"SWARMRUN_BUDGET=fast"},
         executor + ": SWARMRUN_BUDGET needs a number of cycles above 0, not 'fast'\n"},
        {{"-l15", own},
         {"SWARMRUN_BUDGET=0"},
         executor + ": SWARMRUN_BUDGET needs a number of cycles above 0, not '0'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.err);
        std::vector<std::string> argv = {executor};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Outcome run = run_program({.argv = argv, .env = c.env});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, 2);
    }
}

// The cycles of each test, announced before its result when ROMTEST_COSTS asks: those of a
// loop whose instructions cost 14 cycles a turn (cost_tests.c) grow by 14 a turn, to the
// cycle, and the rest, the call and the end marker, is the same for every test.
TEST(Executor, ATestsCostIsExactAndItsBudgetHolds)
{
    const std::string rom = ROM_DIR "/cost_tests.elf";
    Outcome run = run_program({.argv = {executor, "-l15", "-Rr0", rom}, .env = {"ROMTEST_COSTS=1"}});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    std::vector<unsigned long long> cycles;
    std::vector<std::string> results;
    for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = run.out.substr(start, end - start);
        if (line.starts_with("romtest: cycles "))
            cycles.push_back(std::stoull(line.substr(16)));
        else if (line.starts_with("GBA Debug: :") && std::string("PFKU").find(line[12]) != std::string::npos)
            results.push_back(line.substr(11));
    }
    ASSERT_TRUE(run.out.starts_with("romtest: share 5\n")) << run.out;
    ASSERT_EQ(cycles.size(), 5u) << run.out;
    EXPECT_EQ(cycles[1] - cycles[0], 2000u * 14);
    // The call of the test and its end marker, on top of its 1000 turns.
    EXPECT_GT(cycles[0], 1000u * 14);
    EXPECT_LT(cycles[0], 1000u * 14 + 2000);
    const std::string over = " cycles, over the budget of 10000";
    EXPECT_EQ(results, (std::vector<std::string>{":PPASS", ":PPASS", ":PPASS",
                                                 ":FFAIL: " + std::to_string(cycles[3]) + over,
                                                 ":KKNOWN_FAILING: " + std::to_string(cycles[4]) + over}));

    // The same figures on every run, and only when they are asked for.
    Outcome again = run_program({.argv = {executor, "-l15", "-Rr0", rom}, .env = {"ROMTEST_COSTS=1"}});
    EXPECT_EQ(again.out, run.out);
    Outcome unasked = run_program({.argv = {executor, "-l15", "-Rr0", rom}});
    EXPECT_EQ(unasked.out.find("romtest:"), std::string::npos) << unasked.out;
}

}  // namespace

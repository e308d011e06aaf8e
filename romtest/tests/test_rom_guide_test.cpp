// docs/test-rom.md followed as a game's developer would: the kit's folder copied alone into
// a game's tree, its build command and its Makefile rule (run by GNU make) with its test
// file, then its swarmrun command. The ROM builds and runs, and the output is what the
// guide shows.

#include "expected_output.h"
#include "guide_blocks.h"
#include "swarm.h"
#include "testsupport/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first `count` names in backquotes after `start` in the guide.
std::vector<std::string> quoted_names(const std::string &guide, const std::string &start, size_t count)
{
    std::vector<std::string> names;
    size_t at = guide.find(start);
    while (at != std::string::npos && names.size() < count &&
           (at = guide.find('`', at)) != std::string::npos) {
        size_t close = guide.find('`', at + 1);
        names.push_back(guide.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return names;
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(TestRomGuide, ItsBuildAndRunCommandsGiveTheOutputItShows)
{
    const std::string guide = read_file(SOURCE_DIR "/docs/test-rom.md");
    const std::string build = fenced_block(guide, "sh", "arm-none-eabi-gcc ");
    const std::string makefile = fenced_block(guide, "make", "KIT := ");
    const std::string run = fenced_block(guide, "sh", "MAKEFLAGS=");
    const std::string tests = fenced_block(guide, "c", "#include \"test.h\"");
    const std::string protocol = fenced_block(guide, "", "GBA Debug: :Nthird");
    const std::string shown = fenced_block(guide, "", "[0] third: FAIL");
    // The kit's folder in this project, and where the game keeps its copy.
    const std::vector<std::string> kit = quoted_names(guide, "A game copies the kit's folder, ", 2);
    for (const std::string *block : {&build, &makefile, &run, &tests, &protocol, &shown})
        ASSERT_NE(*block, "") << "a block of the guide was not found";
    ASSERT_EQ(kit.size(), 2u);

    ProjectRoot game;
    const fs::path root = game.path;
    fs::create_directories(root / kit[1]);
    fs::copy(SOURCE_DIR "/" + kit[0], root / kit[1], fs::copy_options::recursive);
    fs::create_directories(root / "src");
    fs::copy_file(SOURCE_DIR "/romtest/rom/game/rng.c", root / "src/rng.c");
    fs::copy_file(SOURCE_DIR "/romtest/rom/game/rng.h", root / "src/rng.h");
    fs::copy_file(SOURCE_DIR "/romtest/rom/game/rng_test.c", root / "test/rng_test.c");
    std::ofstream(root / "test/order_test.c") << tests;
    std::ofstream(root / "Makefile") << makefile;
    fs::create_directories(root / "build");
    fs::create_directories(root / "tools/swarmrun");
    fs::create_symlink(SWARMRUN_BIN, root / "tools/swarmrun/swarmrun");

    Outcome built = run_program({{"/bin/sh", "-c", build}, root});
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string rom = root / "build/test.elf";
    Outcome executed = run_program({{EXECUTOR_BIN, "-l15", "-Rr0", rom}});
    EXPECT_NE(without_addresses(executed.out).find(without_addresses(protocol)), std::string::npos)
        << executed.out;

    // The Makefile's rule builds the same ROM, in the folder it makes.
    fs::remove_all(root / "build");
    Outcome made = run_program({{"/usr/bin/make", "-s", "build/test.elf"}, root});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(without_addresses(run_program({{EXECUTOR_BIN, "-l15", "-Rr0", rom}}).out),
              without_addresses(executed.out));

    std::string command = replaced(run, "/path/to/build/romtest/romtest-executor", EXECUTOR_BIN);
    Outcome swarm = run_program({.argv = {"/usr/bin/timeout", "120", "/bin/sh", "-c", command},
                                 .cwd = root,
                                 .env = {asan_options_for_stdbuf()}});
    EXPECT_NE(swarm.out.find(shown), std::string::npos) << swarm.out;
    EXPECT_EQ(swarm.err, "");
    EXPECT_EQ(swarm.status, 1);  // the runner with the failing test exits with 1
}

}  // namespace

// docs/test-rom.md followed as a game's developer would: its kit files copied into a
// game's tree, its build command and its test file, then its swarmrun command. The
// ROM builds and runs, and the output is what the guide shows.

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

// The names in `a`, `b` and `c` form within the sentence that begins with `start`.
std::vector<std::string> quoted_names(const std::string &guide, const std::string &start)
{
    std::vector<std::string> names;
    size_t at = guide.find(start);
    size_t end = guide.find(')', at);
    while (at != std::string::npos && (at = guide.find('`', at)) < end) {
        size_t close = guide.find('`', at + 1);
        names.push_back(guide.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return names;
}

// Addresses depend on the code size; the guide's example shows one build's.
std::string without_addresses(std::string text)
{
    for (size_t at = 0; (at = text.find("<0x", at)) != std::string::npos; at += 3)
        text.replace(at + 3, 7, "ADDRESS");
    return text;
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
    const std::string run = fenced_block(guide, "sh", "MAKEFLAGS=");
    const std::string tests = fenced_block(guide, "c", "#include \"test.h\"");
    const std::string protocol = fenced_block(guide, "", "GBA Debug: :Nthird");
    const std::string shown = fenced_block(guide, "", "[0] third: FAIL");
    const std::vector<std::string> kit = quoted_names(guide, "A game copies the kit's files (");
    for (const std::string *block : {&build, &run, &tests, &protocol, &shown})
        ASSERT_NE(*block, "") << "a block of the guide was not found";
    ASSERT_FALSE(kit.empty());

    ProjectRoot game;
    const fs::path root = game.path;
    fs::create_directories(root / "test/kit");
    for (const std::string &file : kit)
        fs::copy_file(SOURCE_DIR "/romtest/rom/" + file, root / "test/kit" / file);
    fs::create_directories(root / "src");
    fs::copy_file(SOURCE_DIR "/romtest/rom/game/rng.c", root / "src/rng.c");
    fs::copy_file(SOURCE_DIR "/romtest/rom/game/rng.h", root / "src/rng.h");
    fs::copy_file(SOURCE_DIR "/romtest/rom/game/rng_test.c", root / "test/rng_test.c");
    std::ofstream(root / "test/order_test.c") << tests;
    fs::create_directories(root / "build");
    fs::create_directories(root / "tools/swarmrun");
    fs::create_symlink(SWARMRUN_BIN, root / "tools/swarmrun/swarmrun");

    Outcome built = run_program({{"/bin/sh", "-c", build}, root});
    ASSERT_EQ(built.status, 0) << built.err;

    Outcome executed = run_program({{EXECUTOR_BIN, "-l15", "-Rr0", root / "build/test.elf"}});
    EXPECT_NE(without_addresses(executed.out).find(without_addresses(protocol)), std::string::npos)
        << executed.out;

    std::string command = replaced(run, "/path/to/build/romtest/romtest-executor", EXECUTOR_BIN);
    Outcome swarm = run_program({.argv = {"/usr/bin/timeout", "120", "/bin/sh", "-c", command},
                                 .cwd = root,
                                 .env = {asan_options_for_stdbuf()}});
    EXPECT_NE(swarm.out.find(shown), std::string::npos) << swarm.out;
    EXPECT_EQ(swarm.err, "");
    EXPECT_EQ(swarm.status, 1);  // the runner with the failing test exits with 1
}

}  // namespace

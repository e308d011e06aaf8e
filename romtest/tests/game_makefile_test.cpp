// The example game's Makefile, run by GNU make in a game's tree with the tools in place: the
// fragment rule follows its source and the tool, a broken source never leaves a fragment that
// passes for up to date, and `check` runs the real ROM on as many emulators as make's -j says.

#include "swarm.h"
#include "testsupport/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class GameMakefile : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(SOURCE_DIR "/examples/game/Makefile", root() / "Makefile");
        // A copy, so that the test can make the tool newer than the fragment.
        fs::create_directories(root() / "tools/rostergen");
        fs::copy_file(ROSTERGEN_BIN, root() / "tools/rostergen/rostergen");
        fs::create_directories(root() / "tools/swarmrun");
        fs::create_symlink(SWARMRUN_BIN, root() / "tools/swarmrun/swarmrun");
        fs::create_directories(root() / "src/data");
        fs::copy_file(SOURCE_DIR "/examples/trainers.party", root() / "src/data/trainers.party");
    }

    const fs::path &root() const
    {
        return game_.path;
    }

    Outcome make(std::vector<std::string> arguments, std::vector<std::string> environment = {}) const
    {
        arguments.insert(arguments.begin(), {"/usr/bin/timeout", "120", "make"});
        return run_program({.argv = arguments, .cwd = root(), .env = environment});
    }

    // Dated an hour back, so that whatever is written next is newer without a date in the
    // future, which make warns about.
    void make_older(const std::string &path) const
    {
        fs::last_write_time(root() / path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }

private:
    ProjectRoot game_;
};

TEST_F(GameMakefile, TheFragmentFollowsItsSourceAndTheTool)
{
    const std::string source = "src/data/trainers.party";
    const std::string fragment = "src/data/trainers.h";
    Outcome direct = run_program({{ROSTERGEN_BIN, "-o", fragment, source}, root()});
    ASSERT_EQ(direct.status, 0) << direct.err;
    const std::string expected = read_file(root() / fragment);
    fs::remove(root() / fragment);

    Outcome built = make({fragment});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(read_file(root() / fragment), expected);
    EXPECT_EQ(make({"-q", fragment}).status, 0) << "a fresh fragment is up to date";

    make_older(source);
    make_older(fragment);
    EXPECT_EQ(make({"-q", fragment}).status, 1) << "a newer rostergen writes the fragment again";
    ASSERT_EQ(make({fragment}).status, 0);

    make_older(fragment);
    fs::copy_file(SOURCE_DIR "/examples/broken.party", root() / source, fs::copy_options::overwrite_existing);
    Outcome broken = make({fragment});
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.err.rfind(source + ":", 0), 0) << broken.err;
    EXPECT_EQ(make({"-q", fragment}).status, 1) << "the old fragment must not pass for the broken source's";
}

// The runner indices of the result lines ("[N] name: RESULT") in swarmrun's output.
std::set<int> runners_with_results(const std::string &out)
{
    std::set<int> runners;
    for (const auto &[runner, blocks] : blocks_by_runner(out.substr(0, out.find("\n\n") + 1)))
        runners.insert(runner);
    return runners;
}

// A bare -j: one runner per processor online, at most 32, and the ROM has 33 tests, whatever
// TESTS keeps in the one a developer runs.
std::set<int> every_processor()
{
    std::set<int> runners;
    for (long i = 0; i < std::min(sysconf(_SC_NPROCESSORS_ONLN), 32L); i++)
        runners.insert(int(i));
    return runners;
}

TEST_F(GameMakefile, CheckRunsOneEmulatorPerJob)
{
    const std::string executor = "TEST_EXECUTOR=" EXECUTOR_BIN;
    const std::string rom = "TEST_ROM=" ROM_DIR "/romtest_unfiltered.elf";
    const struct {
        std::vector<std::string> jobs;
        std::set<int> runners;
    } cases[] = {
        {{}, {0}},
        {{"-j3"}, {0, 1, 2}},
        {{"-j", "2"}, {0, 1}},
        {{"-j"}, every_processor()},
    };
    for (const auto &c : cases) {
        std::vector<std::string> arguments = c.jobs;
        arguments.insert(arguments.end(), {"-s", "check", executor, rom});
        Outcome run = make(arguments, {asan_options_for_stdbuf()});
        SCOPED_TRACE(testing::PrintToString(c.jobs));
        EXPECT_EQ(runners_with_results(run.out), c.runners) << run.out;
        EXPECT_NE(run.out.find("TOTAL\x1b[0m:           33\n"), std::string::npos) << run.out;
        // The ROM's one deliberate failure: swarmrun exits 1, and make fails.
        EXPECT_EQ(run.status, 2) << run.err;
    }
}

}  // namespace

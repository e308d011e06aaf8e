// The executor's folder copied alone out of the project, as a game copies it, and built
// there by its own Makefile with g++ and libmgba-dev: the program it builds runs ROMs as
// the project's build of the same sources does, and make knows when it is up to date.

#include "swarm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What make and the compiler would take from the tests' own environment.
const std::vector<std::string> build_variables = {"MAKEFLAGS", "MFLAGS",   "MAKELEVEL", "CXX",
                                                  "CXXFLAGS",  "CPPFLAGS", "LDFLAGS",   "LDLIBS"};

// The folder's files, without what a build in the project's tree may have left there.
void copy_executor_folder(const fs::path &to)
{
    fs::create_directories(to);
    for (const fs::directory_entry &entry : fs::directory_iterator(SOURCE_DIR "/romtest/executor")) {
        std::string name = entry.path().filename();
        if (entry.is_regular_file() && name != "romtest-executor")
            fs::copy_file(entry.path(), to / name);
    }
}

ProgramRun make(const fs::path &folder, const std::vector<std::string> &arguments)
{
    std::vector<std::string> argv = {"/usr/bin/make", "-C", folder};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_program(argv, build_variables);
}

TEST(CopiedExecutor, BuildsAloneAndRunsAsTheProjectsBuild)
{
    ProjectRoot elsewhere;
    const fs::path folder = elsewhere.path() / "romtest-executor";
    copy_executor_folder(folder);
    ProgramRun built = make(folder, {"-j2"});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.err, "") << "the build warned";
    const std::string copy = folder / "romtest-executor";
    ASSERT_TRUE(fs::exists(copy));

    const struct {
        std::string rom;
        std::vector<std::string> environment;
    } runs[] = {
        {ROM_DIR "/romtest_unfiltered.elf", executor_variables},
        {ROM_DIR "/misbehaving_tests.elf", {"ROMTEST_FRAME_LIMIT=10"}},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.rom);
        ProgramRun ours =
            run_program({EXECUTOR_BIN, "-l15", "-ClogLevel.gba.dma=16", "-Rr0", run.rom}, run.environment);
        ProgramRun theirs =
            run_program({copy, "-l15", "-ClogLevel.gba.dma=16", "-Rr0", run.rom}, run.environment);
        EXPECT_NE(ours.out, "");
        EXPECT_EQ(theirs.out, ours.out);
        EXPECT_EQ(theirs.err, ours.err);
        EXPECT_EQ(theirs.status, ours.status);
    }

    // -q: status 0 when up to date, 1 when something must be rebuilt. The sources are dated
    // two hours back and what was built one, so that a header touched now is newer than
    // the objects without a date in the future.
    auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
        bool built = entry.path() == copy || entry.path().parent_path() == folder / "obj";
        if (entry.is_regular_file())
            fs::last_write_time(entry.path(), now - std::chrono::hours(built ? 1 : 2));
    }
    EXPECT_EQ(make(folder, {"-q"}).status, 0);
    fs::last_write_time(folder / "stop.h", now);
    EXPECT_EQ(make(folder, {"-q"}).status, 1) << "a changed header rebuilds what includes it";

    ProgramRun cleaned = make(folder, {"-s", "clean"});
    EXPECT_EQ(cleaned.status, 0) << cleaned.err;
    EXPECT_FALSE(fs::exists(folder / "obj"));
    EXPECT_FALSE(fs::exists(copy));
}

}  // namespace

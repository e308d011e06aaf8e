// The executor's folder copied alone out of the project, as a game copies it, and built
// there by its own Makefile with g++ and libmgba-dev: the program it builds runs ROMs as
// the project's build of the same sources does, and make knows when it is up to date.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/folder_build.h"
#include "testsupport/program.h"

namespace {

TEST(CopiedExecutor, BuildsAloneAndRunsAsTheProjectsBuild)
{
    FolderCopy copy(SOURCE_DIR "/romtest/executor", "romtest-executor");
    ASSERT_NO_FATAL_FAILURE(build_alone(copy, EXECUTOR_SOURCES));

    const struct {
        std::string rom;
        std::vector<std::string> environment;
    } runs[] = {
        {ROM_DIR "/romtest_unfiltered.elf", {}},
        {ROM_DIR "/misbehaving_tests.elf", {"ROMTEST_FRAME_LIMIT=10"}},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.rom);
        Outcome ours = run_program({.argv = {EXECUTOR_BIN, "-l15", "-ClogLevel.gba.dma=16", "-Rr0", run.rom},
                                    .env = run.environment});
        Outcome theirs =
            run_program({.argv = {copy.program, "-l15", "-ClogLevel.gba.dma=16", "-Rr0", run.rom},
                         .env = run.environment});
        EXPECT_NE(ours.out, "");
        EXPECT_EQ(theirs.out, ours.out);
        EXPECT_EQ(theirs.err, ours.err);
        EXPECT_EQ(theirs.status, ours.status);
    }
    expect_clean_leaves_the_copy(copy);
}

std::string file_text(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What the kit's runner and the executor agree on is written once, in the kit; the executor's
// folder, which a game copies apart from the kit, carries the same file.
TEST(CopiedExecutor, CarriesTheKitsContractUnchanged)
{
    std::string kit = file_text(SOURCE_DIR "/romtest/rom/kit/runner_contract.h");
    EXPECT_NE(kit, "");
    EXPECT_EQ(file_text(SOURCE_DIR "/romtest/executor/runner_contract.h"), kit);
}

}  // namespace

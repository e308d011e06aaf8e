// The folder builds alone, as a game builds it: copied outside the repository and built by its
// own Makefile from the sources the CMake build compiles, into a swarmrun that runs a test ROM.
#include <gtest/gtest.h>

#include "harness.h"
#include "testsupport/folder_build.h"

namespace {

TEST(SwarmrunFolder, BuildsAloneFromTheSourcesOfTheCMakeBuild)
{
    FolderCopy copy(TOOL_FOLDER);
    ASSERT_NO_FATAL_FAILURE(build_alone(copy, TOOL_SOURCES));
    Outcome usage = run_program({{copy.program}});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, "usage " + copy.program.string() + " mgba-rom-test objcopy rom\n");

    ProjectRoot root;
    Outcome run = run_program(
        {.argv = {copy.program, harness::executor, "objcopy", harness::rom},
         .cwd = root.path,
         .env = harness::environment(root.write("plan", "@test\nGBA Debug: :Nonly\nGBA Debug: :Pyes\n"))});
    EXPECT_EQ(run.out,
              "[0] only: yes\n"
              "\n"
              "- Tests \e[32mPASSED\e[0m:          1\n"
              "- Tests \e[34mTOTAL\e[0m:           1\n"
              "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    expect_clean_leaves_the_copy(copy);
}

}  // namespace

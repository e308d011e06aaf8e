// The folder builds alone, as a game builds it: copied outside the repository and built by its
// own Makefile from the sources the CMake build compiles, into a rostergen that writes the same
// fragment.
#include <gtest/gtest.h>

#include "testsupport/folder_build.h"
#include "testsupport/program.h"
#include "testsupport/text.h"

namespace {

TEST(RostergenFolder, BuildsAloneFromTheSourcesOfTheCMakeBuild)
{
    FolderCopy copy(TOOL_FOLDER);
    ASSERT_NO_FATAL_FAILURE(build_alone(copy, TOOL_SOURCES));
    Outcome run = run_program({{copy.program, "-o", "-", "minimal.party"}, TESTDATA_DIR});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, read_file(TESTDATA_DIR "/minimal.h"));
    expect_clean_leaves_the_copy(copy);
}

}  // namespace

// Party sources through the built compiler, against their exact fragments or diagnostics.
#include <gtest/gtest.h>

#include "testsupport/program.h"
#include "testsupport/text.h"

namespace {

const std::string testdata = TESTDATA_DIR;
const std::string examples = TESTDATA_DIR "/../../../../examples";

struct Golden {
    std::string directory;  // the source is named relative to it, as the build names it
    const char *source;
    const char *expected;  // file in testdata: the fragment, or the diagnostics
    int status;
};

TEST(RostergenGolden, SourcesGiveTheirExactFragmentOrDiagnostics)
{
    const Golden cases[] = {
        {testdata, "empty.party", "empty.h", 0},
        {testdata, "minimal.party", "minimal.h", 0},
        {testdata, "every_key.party", "every_key.h", 0},
        {examples, "broken.party", "broken.err", 1},
    };
    for (const Golden &g : cases) {
        Outcome run = run_program({{ROSTERGEN_BIN, "-o", "-", g.source}, g.directory});
        std::string expected = read_file(testdata + "/" + g.expected);
        ASSERT_FALSE(expected.empty()) << g.expected;
        EXPECT_EQ(run.status, g.status) << g.source;
        EXPECT_EQ(g.status == 0 ? run.out : run.err, expected) << g.source;
        EXPECT_EQ(g.status == 0 ? run.err : run.out, "") << g.source;
    }
}

// The -i name stands for the source everywhere the fragment names it.
TEST(RostergenGolden, SourceNameGivenWithI)
{
    Outcome run =
        run_program({{ROSTERGEN_BIN, "-i", "data/trainers.party", "-o", "-", "minimal.party"}, testdata});
    std::string expected = read_file(testdata + "/minimal.h");
    for (size_t at; (at = expected.find("minimal.party")) != std::string::npos;)
        expected.replace(at, strlen("minimal.party"), "data/trainers.party");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
}

}  // namespace

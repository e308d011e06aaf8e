// The fragment's real client: gcc compiles it inside the game's trainer table, and
// reports errors in it at the party source's own lines.
#include <gtest/gtest.h>

#include "program.h"

namespace {

const std::string testdata = TESTDATA_DIR;
const std::string examples = TESTDATA_DIR "/../../../../examples";

// Writes the fragment of source (named relative to directory) and compiles it.
Outcome compile(const std::string &directory, const std::string &source)
{
    std::string fragment = std::string(TEST_BUILD_DIR) + "/gcc-" + source + ".h";
    Outcome rostergen = run_program({{ROSTERGEN_BIN, "-o", fragment, source}, directory});
    EXPECT_EQ(rostergen.status, 0) << rostergen.err;
    // gcc resolves the #line names against its working folder, so it runs where the
    // source was named, and in the C locale for plain quotes in its messages.
    return run_program({{"/usr/bin/env", "LC_ALL=C", "gcc", "-std=gnu11", "-Wall", "-Werror", "-fsyntax-only",
                         "-DTRAINER_FRAGMENT=\"" + fragment + "\"", testdata + "/c/trainer_table.c"},
                        directory});
}

TEST(RostergenGcc, AcceptsTheFragments)
{
    const struct {
        std::string directory;
        const char *source;
    } sources[] = {
        {examples, "trainers.party"},
        {testdata, "every_key.party"},
        {testdata, "minimal.party"},
    };
    for (const auto &s : sources) {
        Outcome gcc = compile(s.directory, s.source);
        EXPECT_EQ(gcc.status, 0) << s.source << ":\n" << gcc.err;
    }
}

TEST(RostergenGcc, ReportsAnUnknownConstantAtItsSourceLine)
{
    Outcome gcc = compile(testdata, "unknown_constant.party");
    EXPECT_EQ(gcc.status, 1);
    EXPECT_NE(gcc.err.find("unknown_constant.party:7:21: error: 'ITEM_MYSTERY_ORB' undeclared"),
              std::string::npos)
        << gcc.err;
}

}  // namespace

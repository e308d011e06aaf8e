// The fragment's real client: gcc compiles it inside the game's trainer table, and
// reports errors in it at the party source's own lines.
#include <gtest/gtest.h>

#include "testsupport/program.h"
#include "testsupport/text.h"
#include "testsupport/temp_dir.h"

namespace {

const std::string testdata = TESTDATA_DIR;
const std::string examples = TESTDATA_DIR "/../../../../examples";

// Writes the fragment of source (named relative to directory, as the build names it) to
// fragment and compiles it, in the C dialect given ("" for gcc's default). Options go to
// rostergen before the source.
Outcome compile(const std::string &directory, const std::string &source, const std::string &fragment,
                std::vector<std::string> options = {}, const std::string &dialect = "-std=gnu11")
{
    std::vector<std::string> rostergen = {ROSTERGEN_BIN, "-o", fragment};
    rostergen.insert(rostergen.end(), options.begin(), options.end());
    rostergen.push_back(source);
    Outcome written = run_program({rostergen, directory});
    EXPECT_EQ(written.status, 0) << written.err;
    // gcc resolves the #line names against its working folder, so it runs where the
    // source was named, and in the C locale for plain quotes in its messages.
    std::vector<std::string> gcc = {"/usr/bin/env",
                                    "LC_ALL=C",
                                    "gcc",
                                    "-Wall",
                                    "-Werror",
                                    "-fsyntax-only",
                                    "-DTRAINER_FRAGMENT=\"" + fragment + "\"",
                                    examples + "/c/trainer_table.c"};
    if (!dialect.empty())
        gcc.insert(gcc.begin() + 3, dialect);
    return run_program({gcc, directory});
}

std::string fragment_for(const std::string &source)
{
    return std::string(TEST_BUILD_DIR) + "/gcc-" + source + ".h";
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
        Outcome gcc = compile(s.directory, s.source, fragment_for(s.source));
        EXPECT_EQ(gcc.status, 0) << s.source << ":\n" << gcc.err;
    }
}

TEST(RostergenGcc, ReportsAnUnknownConstantAtItsSourceLine)
{
    Outcome gcc = compile(testdata, "unknown_constant.party", fragment_for("unknown_constant.party"));
    EXPECT_EQ(gcc.status, 1);
    EXPECT_NE(gcc.err.find("unknown_constant.party:7:21: error: 'ITEM_MYSTERY_ORB' undeclared"),
              std::string::npos)
        << gcc.err;
}

using RostergenGccNames = TempDirTest;

// Source names with bytes that would end a string literal or a line comment early: as
// the file's own name, or given with -i. gcc compiles the fragment of a good source
// under such a name and reports an error in a bad one at the name as it was given.
TEST_F(RostergenGccNames, AnyNameKeepsTheFragmentValid)
{
    const std::string odd = "we\"ird\\ name\twith\x1b[1m, a line\nfeed and a carriage\rreturn.party";
    const struct {
        std::string file;
        std::vector<std::string> options;
        std::string name;
    } cases[] = {
        {odd, {}, odd},
        {"ends in a backslash\\", {}, "ends in a backslash\\"},
        {"party.src", {"-i", "data/" + odd}, "data/" + odd},
        {"party.src", {"-i", "*/ closes nothing \\"}, "*/ closes nothing \\"},
    };
    const std::string good = read_file(testdata + "/minimal.party");
    const std::string bad = read_file(testdata + "/unknown_constant.party");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(c.file.c_str(), good);
        Outcome accepted = compile(dir, c.file, dir + "/good.h", c.options);
        EXPECT_EQ(accepted.status, 0) << accepted.err;
        EXPECT_EQ(accepted.err, "");

        write_file(c.file.c_str(), bad);
        Outcome rejected = compile(dir, c.file, dir + "/bad.h", c.options);
        EXPECT_EQ(rejected.status, 1);
        EXPECT_NE(rejected.err.find(c.name + ":7:21: error: 'ITEM_MYSTERY_ORB' undeclared"),
                  std::string::npos)
            << rejected.err;
    }
}

// A compiler that reads trigraphs (-std=c99, c11) takes "??/" for a backslash, in the
// #line literal and at the end of the banner's comment line; gcc's own dialects warn of
// them instead. A backslash with blanks after it still ends a comment line in one. None
// of these names may break the fragment or change the name gcc reports.
TEST_F(RostergenGccNames, TrigraphsAndBackslashesAtTheEndOfANameKeepTheFragmentValid)
{
    // "?\?" is how this file writes "??" without holding a trigraph itself.
    const std::string names[] = {"x?\?/",           "x\\ ",    "x?\?/ ",  "x\\  ",
                                 "a?\?=b?\?(c?\?-", "x?\?\?/", "?\?/?\?/"};
    const std::string good = read_file(testdata + "/minimal.party");
    const std::string bad = read_file(testdata + "/unknown_constant.party");
    for (const std::string dialect : {"-std=c99", "-std=c11", ""}) {
        for (const std::string &name : names) {
            SCOPED_TRACE("-i '" + name + "', gcc " + (dialect.empty() ? "in its default dialect" : dialect));
            write_file("party.src", good);
            Outcome accepted = compile(dir, "party.src", dir + "/good.h", {"-i", name}, dialect);
            EXPECT_EQ(accepted.status, 0) << accepted.err;
            EXPECT_EQ(accepted.err, "");

            write_file("party.src", bad);
            Outcome rejected = compile(dir, "party.src", dir + "/bad.h", {"-i", name}, dialect);
            EXPECT_EQ(rejected.status, 1);
            EXPECT_NE(rejected.err.find(name + ":7:21: error: 'ITEM_MYSTERY_ORB' undeclared"),
                      std::string::npos)
                << rejected.err;
        }
    }
}

}  // namespace

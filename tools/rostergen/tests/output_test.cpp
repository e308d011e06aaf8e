// Where the fragment goes, and what happens when it cannot get there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "testsupport/program.h"
#include "testsupport/text.h"

namespace {

const std::string testdata = TESTDATA_DIR;
const std::string examples = TESTDATA_DIR "/../../../../examples";

bool file_exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Runs rostergen on every_key.party, named as the build names it: relative to its folder.
// A shell prelude, when given, runs first in the same process.
Outcome compile_every_key(const std::string &output, const std::string &prelude = "")
{
    if (prelude.empty())
        return run_program({{ROSTERGEN_BIN, "-o", output, "every_key.party"}, testdata});
    return run_program(
        {{"/bin/sh", "-c", prelude + "; exec \"$0\" \"$@\"", ROSTERGEN_BIN, "-o", output, "every_key.party"},
         testdata});
}

// A fresh, empty folder for one test's output files.
std::string scratch(const char *name)
{
    std::string dir = std::string(TEST_BUILD_DIR) + "/output-" + name;
    std::string command = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    EXPECT_EQ(system(command.c_str()), 0);
    return dir;
}

// The fragment that standard output gets, with the banner naming this output instead.
std::string fragment_named(const std::string &output_name)
{
    std::string text = read_file(testdata + "/every_key.h");
    text.replace(text.find("'<stdout>'"), strlen("'<stdout>'"), "'" + output_name + "'");
    return text;
}

TEST(RostergenOutput, WritesTheNamedFileAndNothingElse)
{
    std::string out = scratch("named") + "/trainers.h";
    Outcome run = compile_every_key(out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(out), fragment_named(out));
}

TEST(RostergenOutput, ReplacesAnOlderFragment)
{
    std::string out = scratch("replace") + "/trainers.h";
    std::ofstream(out) << std::string(100000, 'x');
    EXPECT_EQ(compile_every_key(out).status, 0);
    EXPECT_EQ(read_file(out), fragment_named(out));
}

TEST(RostergenOutput, ParseErrorsLeaveOutputsAlone)
{
    std::string dir = scratch("errors");
    std::ofstream(dir + "/old.h") << "old contents\n";
    Outcome kept = run_program({{ROSTERGEN_BIN, "-o", dir + "/old.h", "broken.party"}, examples});
    Outcome none = run_program({{ROSTERGEN_BIN, "-o", dir + "/new.h", "broken.party"}, examples});
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(read_file(dir + "/old.h"), "old contents\n");
    EXPECT_FALSE(file_exists(dir + "/new.h"));
}

TEST(RostergenOutput, OutputThatCannotBeOpened)
{
    std::string out = scratch("unopened") + "/no/such/folder/trainers.h";
    Outcome run = compile_every_key(out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "could not open '" + out + "' for writing\n");
}

// A write that fails must fail the run: make would otherwise take a truncated
// fragment as up to date.
TEST(RostergenOutput, FullDeviceFailsTheRun)
{
    Outcome named = compile_every_key("/dev/full");
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.err, "could not write '/dev/full': No space left on device\n");
    struct stat st;
    ASSERT_EQ(stat("/dev/full", &st), 0) << "a special file must never be removed";
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    Outcome piped = compile_every_key("-", "exec >/dev/full");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err, "could not write '<stdout>': No space left on device\n");
}

TEST(RostergenOutput, PartlyWrittenFileIsRemoved)
{
    std::string out = scratch("partial") + "/trainers.h";
    // Files may not grow past 1 KiB; with SIGXFSZ ignored the write fails with EFBIG.
    Outcome run = compile_every_key(out, "trap '' XFSZ; ulimit -f 2");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "could not write '" + out + "': File too large\n");
    EXPECT_FALSE(file_exists(out));
}

// An output that is the source itself, by any name or link, is refused before anything
// is opened for writing: the source keeps its bytes and its time.
TEST(RostergenOutput, OutputThatIsTheSourceIsRefused)
{
    std::string dir = scratch("same");
    std::string text = read_file(testdata + "/every_key.party");
    std::ofstream(dir + "/party.src") << text;
    ASSERT_EQ(link((dir + "/party.src").c_str(), (dir + "/hard.h").c_str()), 0);
    ASSERT_EQ(symlink("party.src", (dir + "/soft.h").c_str()), 0);
    ASSERT_EQ(symlink("party.src", (dir + "/soft.src").c_str()), 0);
    struct stat before;
    ASSERT_EQ(stat((dir + "/party.src").c_str(), &before), 0);

    const struct {
        const char *output;
        const char *source;
        const char *stdin_path;  // in the folder, for the source "-"
    } cases[] = {
        {"party.src", "party.src", nullptr}, {"./party.src", "party.src", nullptr},
        {"hard.h", "party.src", nullptr},    {"soft.h", "party.src", nullptr},
        {"party.src", "soft.src", nullptr},  {"party.src", "-", "party.src"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("-o ") + c.output + " " + c.source);
        std::string stdin_path = c.stdin_path ? dir + "/" + c.stdin_path : "/dev/null";
        Outcome run =
            run_program({{ROSTERGEN_BIN, "-o", c.output, c.source}, dir, nullptr, stdin_path.c_str()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("rostergen: output '") + c.output + "' is the source\n");
        EXPECT_EQ(read_file(dir + "/party.src"), text);
        struct stat after;
        ASSERT_EQ(stat((dir + "/party.src").c_str(), &after), 0);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

// Only the same regular file is refused: a copy is another file, and a device or
// standard output replaces nothing.
TEST(RostergenOutput, OutputBesideTheSourceIsWritten)
{
    std::string dir = scratch("beside");
    std::string text = read_file(testdata + "/every_key.party");
    std::ofstream(dir + "/party.src") << text;
    std::ofstream(dir + "/copy.h") << text;
    const std::string from_file = dir + "/party.src";

    const struct {
        const char *output;
        const char *source;
        const char *stdin_path;
    } cases[] = {
        {"copy.h", "party.src", "/dev/null"},
        {"/dev/null", "/dev/null", "/dev/null"},
        {"/dev/null", "-", "/dev/null"},
        {"-", "-", from_file.c_str()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("-o ") + c.output + " " + c.source);
        Outcome run = run_program({{ROSTERGEN_BIN, "-o", c.output, c.source}, dir, nullptr, c.stdin_path});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(read_file(dir + "/party.src"), text);
    std::string banner_start = "//\n// DO NOT MODIFY THIS FILE! It is auto-generated from party.src\n";
    EXPECT_EQ(read_file(dir + "/copy.h").substr(0, banner_start.size()), banner_start);
}

}  // namespace

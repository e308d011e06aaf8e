// The command line and the loading of the source, through the built program.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/program.h"
#include "testsupport/text.h"
#include "records.h"
#include "testsupport/temp_dir.h"

namespace {

const std::string bin = ROSTERGEN_BIN;
const std::string usage = "Usage: " + bin + " -o <output> <source>\n";

// A source whose only error is "expected '==='" at the start of its last line.
const std::string bad_header = "=== A\n";
std::string bad_header_error(const std::string &name)
{
    return name + ":1: error: expected '==='\n" + name + ":1: === A\n" + std::string(name.size() + 4, ' ') +
           "     ^\n";
}

class CliAndLoading : public TempDirTest {
protected:
    // Runs rostergen in the test's folder with these arguments.
    Outcome run(std::vector<std::string> args, const std::string *input = nullptr,
                const char *stdin_path = nullptr)
    {
        args.insert(args.begin(), bin);
        Invocation call{args, dir, input, stdin_path};
        return run_program(call);
    }

    bool exists(const char *name)
    {
        return access((dir + "/" + name).c_str(), F_OK) == 0;
    }
};

TEST_F(CliAndLoading, UsageErrorsPrintOnlyTheUsageLine)
{
    const std::vector<std::string> cases[] = {
        {}, {"party.src"}, {"-i", "name", "party.src"}, {"-o", "out.c"}, {"-o", "out.c", "a.src", "b.src"},
    };
    for (const std::vector<std::string> &args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        Outcome r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, usage);
        EXPECT_FALSE(exists("out.c"));
    }
}

TEST_F(CliAndLoading, BadOptionsAreNamedAfterTheOptionParsersOwnComplaint)
{
    const struct {
        std::vector<std::string> args;
        char option;
    } cases[] = {
        {{"-x", "-o", "out.c", "party.src"}, 'x'},
        {{"party.src", "-o"}, 'o'},
        {{"-o", "out.c", "party.src", "-i"}, 'i'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        std::string ours = std::string("unknown option '") + c.option + "'\n" + usage;
        ASSERT_GT(r.err.size(), ours.size());
        std::string complaint = r.err.substr(0, r.err.size() - ours.size());
        EXPECT_EQ(r.err.substr(complaint.size()), ours);
        // The option parser's complaint is one line of its own.
        EXPECT_EQ(complaint.find('\n'), complaint.size() - 1) << complaint;
        EXPECT_FALSE(exists("out.c"));
    }
}

TEST_F(CliAndLoading, LoadingErrorsNameTheOperandAndWriteNothing)
{
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0700), 0);
    // A sparse file: its size is known without anything being read.
    write_file("big.src", "");
    ASSERT_EQ(truncate((dir + "/big.src").c_str(), 3LL << 30), 0);

    const struct {
        std::vector<std::string> args;
        const char *stdin_path;
        std::string err;
    } cases[] = {
        {{"-o", "out.c", "missing.src"}, nullptr, "could not open 'missing.src' for reading\n"},
        {{"-i", "shown.party", "-o", "out.c", "missing.src"},
         nullptr,
         "could not open 'missing.src' for reading\n"},
        {{"-o", "out.c", "big.src"}, nullptr, "could not read 'big.src': too big\n"},
        {{"-o", "out.c", "-"}, "folder", "could not read '<stdin>'\n"},
        // A source that is no regular file is read to its end, whatever size it reports.
        {{"-o", "out.c", "folder"}, nullptr, "could not read 'folder'\n"},
        {{"-o", "out.c", "/dev/zero"}, nullptr, "could not read '/dev/zero': too big\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string stdin_path = c.stdin_path ? dir + "/" + c.stdin_path : "/dev/null";
        Outcome r = run(c.args, nullptr, stdin_path.c_str());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(exists("out.c"));
    }
}

TEST_F(CliAndLoading, TextThatCannotBeAllocatedIsReported)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    write_file("huge.src", "");
    ASSERT_EQ(truncate((dir + "/huge.src").c_str(), 2147483647), 0);
    Invocation call{{bin, "-o", "out.c", "huge.src"}, dir};
    call.address_space = 256 << 20;
    Outcome r = run_program(call);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "could not allocate 2147483647 bytes\n");
    EXPECT_FALSE(exists("out.c"));
}

std::string repeat(const std::string &text, int n)
{
    std::string s;
    s.reserve(text.size() * size_t(n));
    for (int i = 0; i < n; i++)
        s += text;
    return s;
}

// Small sources whose records outgrow a limited address space, one for each kind of
// record storage. The bytes that could not be had tell which one it was: only they are a
// multiple of its record's size.
TEST_F(CliAndLoading, RecordsThatCannotBeAllocatedAreReported)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    const std::string trainer = "=== T ===\nName: A\nPic: B\n\n";
    std::string tags = "Tags: Tag_0";
    for (int i = 1; i < MAX_TAGS; i++)
        tags += " / Tag_" + std::to_string(i);
    const struct {
        const char *storage;
        std::string source;
        size_t record;
    } cases[] = {
        // 30 bytes of source for each trainer record.
        {"trainer array", repeat("=== T_NONE ===\nName: A\nPic: B\n\n", 200000), sizeof(Trainer)},
        // 3 bytes for each member record.
        {"member pool", repeat(trainer + repeat("A\n\n", MAX_PARTY), 3000), sizeof(Critter)},
        // Members long enough for the member pool's first size to hold them all, each
        // with a full list of tags: the name blocks run out first.
        {"name blocks", repeat(trainer + repeat("A\n" + tags + "\n\n", MAX_PARTY), 300), sizeof(NameBlock)},
    };
    const std::string message = "could not allocate ", bytes = " bytes\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.storage);
        write_file("party.src", c.source);
        write_file("old.h", "old contents\n");
        for (const char *output : {"old.h", "new.h"}) {
            Invocation call{{bin, "-o", output, "party.src"}, dir};
            call.address_space = 80 << 20;
            Outcome r = run_program(call);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            ASSERT_GT(r.err.size(), message.size() + bytes.size()) << r.err;
            EXPECT_EQ(r.err.substr(0, message.size()), message);
            EXPECT_EQ(r.err.substr(r.err.size() - bytes.size()), bytes);
            std::string figure = r.err.substr(message.size(), r.err.size() - message.size() - bytes.size());
            ASSERT_EQ(figure.find_first_not_of("0123456789"), std::string::npos) << r.err;
            EXPECT_EQ(std::stoull(figure) % c.record, 0u) << r.err;
        }
        EXPECT_EQ(read_file(dir + "/old.h"), "old contents\n");
        EXPECT_FALSE(exists("new.h"));
    }
}

TEST_F(CliAndLoading, SourceIsKnownByTheOperandStdinOrTheGivenName)
{
    write_file("party.src", bad_header);
    const struct {
        std::vector<std::string> args;
        bool from_stdin;
        std::string name;
    } cases[] = {
        {{"-o", "-", "party.src"}, false, "party.src"},
        {{"-o", "-", "./party.src"}, false, "./party.src"},
        {{"-i", "data/trainers.party", "-o", "-", "party.src"}, false, "data/trainers.party"},
        {{"-o", "-", "-"}, true, "<stdin>"},
        {{"-o", "-", "-i", "trainers.party", "-"}, true, "trainers.party"},
        {{"-o", "-", "-i", "first", "-i", "last", "-"}, true, "last"},
        {{"-o", "-", "/dev/stdin"}, true, "/dev/stdin"},
        // Messages are no C: a name is printed as it was given, whatever its bytes.
        {{"-i", "we\"ird\\\tname\n.party", "-o", "-", "party.src"}, false, "we\"ird\\\tname\n.party"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Outcome r = run(c.args, c.from_stdin ? &bad_header : nullptr);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, bad_header_error(c.name));
    }
}

// Files under /proc report a size of 0 whatever they hold. The program's own environment,
// made here of a line marker, blank lines past the first read's 4096 bytes and a bad last
// line, is read to its end.
TEST_F(CliAndLoading, ProcFileIsReadWhole)
{
    std::string variable = "# 1 x=" + std::string(5000, '\n') + "!!";
    Outcome r = run_program({{"/usr/bin/env", "-i", variable, bin, "-o", "-", "/proc/self/environ"}, dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "/proc/self/environ:5000: error: expected '==='\n"
              "/proc/self/environ:5000: !!" +
                  std::string(1, '\0') + "\n" + std::string(25, ' ') + "^\n");
}

TEST_F(CliAndLoading, FifoOperandIsReadAsAStream)
{
    ASSERT_EQ(mkfifo((dir + "/party.fifo").c_str(), 0600), 0);
    std::thread writer([&] { write_file("party.fifo", bad_header); });
    Outcome r = run({"-o", "-", "party.fifo"});
    writer.join();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, bad_header_error("party.fifo"));
}

// Blank lines, then one bad line: the diagnostic shows that the last bytes were read.
TEST_F(CliAndLoading, StandardInputIsReadWholeAtAnySize)
{
    for (size_t size : {4095u, 4096u, 4097u, 6144u, 100000u}) {
        SCOPED_TRACE(size);
        std::string text = std::string(size - 3, '\n') + "!!\n";
        std::string line = std::to_string(size - 2);
        Outcome r = run({"-o", "-", "-"}, &text);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "<stdin>:" + line + ": error: expected '==='\n<stdin>:" + line + ": !!\n" +
                             std::string(line.size() + 10, ' ') + "^\n");
    }
}

TEST_F(CliAndLoading, EmptySourceGivesTheSameFragmentFromAFileAndFromStdin)
{
    write_file("empty.src", "");
    std::string nothing;
    Outcome from_file = run({"-i", "empty.party", "-o", "-", "empty.src"});
    Outcome from_stdin = run({"-i", "empty.party", "-o", "-", "-"}, &nothing);
    EXPECT_EQ(from_file.status, 0);
    EXPECT_EQ(from_file.err, "");
    EXPECT_NE(from_file.out, "");
    EXPECT_EQ(from_stdin.status, 0);
    EXPECT_EQ(from_stdin.err, "");
    EXPECT_EQ(from_stdin.out, from_file.out);
}

TEST_F(CliAndLoading, RepeatedOutputOptionTakesTheLastValue)
{
    write_file("empty.src", "");
    Outcome r = run({"-o", "first.c", "-o", "last.c", "empty.src"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(exists("first.c"));
    EXPECT_TRUE(exists("last.c"));
}

}  // namespace

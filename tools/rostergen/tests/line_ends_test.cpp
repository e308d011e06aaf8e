// Party sources from any editor: CR LF line ends and a UTF-8 byte-order mark read as the
// same source with LF ends, through the built compiler; a carriage return anywhere else
// is an ordinary byte.
#include <gtest/gtest.h>

#include "testsupport/program.h"
#include "testsupport/text.h"
#include "testsupport/temp_dir.h"

namespace {

const std::string testdata = TESTDATA_DIR;
const std::string examples = TESTDATA_DIR "/../../../../examples";
const std::string byte_order_mark = "\xEF\xBB\xBF";

std::string with_crlf(const std::string &text)
{
    std::string converted;
    for (char c : text)
        converted += c == '\n' ? "\r\n" : std::string(1, c);
    return converted;
}

using RostergenLineEnds = TempDirTest;

// Each source is compiled from a folder of its own under its own name, so the banner, the
// #line directives and the diagnostics name it as they do the original.
TEST_F(RostergenLineEnds, WindowsLineEndsAndAByteOrderMarkReadAsTheSameSource)
{
    const struct {
        std::string directory;
        const char *source;
        int status;
    } sources[] = {
        {testdata, "empty.party", 0},     {testdata, "minimal.party", 0},
        {testdata, "every_key.party", 0}, {testdata, "unknown_constant.party", 0},
        {examples, "trainers.party", 0},  {examples, "broken.party", 1},
    };
    for (const auto &s : sources) {
        const std::string text = read_file(s.directory + "/" + s.source);
        Outcome lf = run_program({{ROSTERGEN_BIN, "-o", "-", s.source}, s.directory});
        ASSERT_EQ(lf.status, s.status) << s.source << ": " << lf.err;
        ASSERT_NE(s.status == 0 ? lf.out : lf.err, "") << s.source;

        const struct {
            const char *form;
            std::string text;
        } forms[] = {
            {"CR LF", with_crlf(text)},
            {"a byte-order mark", byte_order_mark + text},
            {"a byte-order mark and CR LF", byte_order_mark + with_crlf(text)},
        };
        for (const auto &f : forms) {
            SCOPED_TRACE(std::string(s.source) + " with " + f.form);
            write_file(s.source, f.text);
            Outcome run = run_program({{ROSTERGEN_BIN, "-o", "-", s.source}, dir});
            EXPECT_EQ(run.status, lf.status);
            EXPECT_EQ(run.out, lf.out);
            EXPECT_EQ(run.err, lf.err);
        }
    }
}

// A carriage return that does not stand right before a newline is a byte of the line like
// any other, shown in the excerpt and written into the fragment as it is.
TEST_F(RostergenLineEnds, ACarriageReturnElsewhereIsAnOrdinaryByte)
{
    const std::string trainer = "=== TRAINER_A ===\nName: A\nPic: B\n\nAlpha\n";
    const struct {
        const char *what;
        std::string source;
        int status;
        std::string shown;  // all of standard error, or a line of the fragment
    } cases[] = {
        {"inside a value", "=== TRAINER_A ===\nName: Ro\rsa\nPic: B\n\nAlpha\n", 0,
         "        .trainerName = _(\"Ro\rsa\"),\n"},
        {"before a CR LF line end", "=== TRAINER_A ===\nName: Rosa\r\r\nPic: B\n\nAlpha\n", 0,
         "        .trainerName = _(\"Rosa\r\"),\n"},
        {"as the only line ends", "=== TRAINER_A ===\rName: A\rPic: B\r\rAlpha\r", 1,
         "t.party:1: error: unexpected character in section\n"
         "t.party:1: === TRAINER_A ===\rName: A\rPic: B\r\rAlpha\r\n"
         "                            ^\n"},
        {"ending the last line", trainer + "\n=== TRAINER_B ===\nName: A\nPic: B\n\nAlpha\r", 1,
         "t.party:11: error: unexpected character in Critter header\n"
         "t.party:11: Alpha\r\n"
         "                 ^\n"},
        {"ending a number", trainer.substr(0, trainer.size() - 1) + "\nLevel: 5\r\r\n", 1,
         "t.party:6: error: invalid integer\n"
         "t.party:6: Level: 5\r\n"
         "                  ^\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write_file("t.party", c.source);
        Outcome run = run_program({{ROSTERGEN_BIN, "-o", "-", "t.party"}, dir});
        EXPECT_EQ(run.status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(run.err, "");
            EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.err, c.shown);
        }
    }
}

}  // namespace

#include "diagnostics.h"

#include <string>

#include <gtest/gtest.h>

#include "test_source.h"

namespace {

using namespace std::string_literals;

std::string show(const TestSource &text, Location at, const char *message)
{
    Parser p = text.parser();
    p.error = message;
    p.error_location = at;
    testing::internal::CaptureStderr();
    show_parse_error(&p);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.error, nullptr);
    EXPECT_TRUE(p.had_error);
    return shown;
}

struct DiagnosticCase {
    const char *what;
    std::string text;
    Location at;
    std::string expected;
};

TEST(ShowParseError, PrintsHeaderExcerptAndCaret)
{
    const DiagnosticCase cases[] = {
        {"caret under the error column",
         "a\nb\nc\nd\ne\nf\n=== TRAINER_X ==\nName: A\n",
         {7, 15},
         "t.src:7: error: expected '==='\n"
         "t.src:7: === TRAINER_X ==\n"
         "                       ^\n"},
        {"column 1",
         "=== A\n",
         {1, 1},
         "t.src:1: error: expected '==='\n"
         "t.src:1: === A\n"
         "         ^\n"},
        {"tabs on the line are mirrored",
         "x\n\tab\tc\n",
         {2, 5},
         "t.src:2: error: expected '==='\n"
         "t.src:2: \tab\tc\n"
         "         \t  \t^\n"},
        {"at the newline",
         "Name Foo\n",
         {1, 9},
         "t.src:1: error: expected '==='\n"
         "t.src:1: Name Foo\n"
         "                 ^\n"},
        {"column past the line is clipped to it",
         "ab\ncd\n",
         {1, 40},
         "t.src:1: error: expected '==='\n"
         "t.src:1: ab\n"
         "           ^\n"},
        {"line after a line marker",
         "x\n# 40 \"party.src\"\n\tBad\nNext\n",
         {40, 2},
         "t.src:40: error: expected '==='\n"
         "t.src:40: \tBad\n"
         "          \t^\n"},
        {"blank lines are counted",
         "a\n  \t\n\nbad\n",
         {4, 2},
         "t.src:4: error: expected '==='\n"
         "t.src:4: bad\n"
         "          ^\n"},
        {"end of a text that ends with a newline",
         "a\nb\n",
         {3, 1},
         "t.src:3: error: expected '==='\n"
         "t.src:3: \n"
         "         ^\n"},
        {"last line without a newline",
         "a\nbc",
         {2, 3},
         "t.src:2: error: expected '==='\n"
         "t.src:2: bc\n"
         "           ^\n"},
        {"a line number the walk never meets",
         "# 10\nabc\n",
         {5, 3},
         "t.src:5: error: expected '==='\n"
         "t.src:5: \n"
         "         ^\n"},
        {"marker as the last line without a newline",
         "a\n# 7",
         {2, 1},
         "t.src:2: error: expected '==='\n"
         "t.src:2: # 7\n"
         "         ^\n"},
        {"empty text",
         "",
         {1, 1},
         "t.src:1: error: expected '==='\n"
         "t.src:1: \n"
         "         ^\n"},
        {"zero byte inside the line",
         "a\0b\n"s,
         {1, 3},
         "t.src:1: error: expected '==='\n"
         "t.src:1: a\0b\n"s
         "           ^\n"},
        {"column 0 gives no fill",
         "abc\n",
         {1, 0},
         "t.src:1: error: expected '==='\n"
         "t.src:1: abc\n"
         "         ^\n"},
    };
    for (const DiagnosticCase &c : cases) {
        SCOPED_TRACE(c.what);
        TestSource text(c.text);
        EXPECT_EQ(show(text, c.at, "expected '==='"), c.expected);
    }
}

TEST(ShowParseError, PrefixWidthFollowsTheSourceName)
{
    TestSource text("Pic: X\n  Bad: Y\n", "trainers/gym<stdin>.party");
    EXPECT_EQ(show(text, {2, 3}, "unknown key"),
              "trainers/gym<stdin>.party:2: error: unknown key\n"
              "trainers/gym<stdin>.party:2:   Bad: Y\n"
              "                               ^\n");
}

TEST(ShowParseError, ShowsEachRecordedErrorOnce)
{
    TestSource text("one\ntwo\n");
    Parser p = text.parser();
    testing::internal::CaptureStderr();
    p.error = "first";
    p.error_location = {1, 2};
    show_parse_error(&p);
    p.error = "second";
    p.error_location = {2, 1};
    show_parse_error(&p);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "t.src:1: error: first\n"
              "t.src:1: one\n"
              "          ^\n"
              "t.src:2: error: second\n"
              "t.src:2: two\n"
              "         ^\n");
    EXPECT_EQ(p.error, nullptr);
    EXPECT_TRUE(p.had_error);
    EXPECT_EQ(p.offset, 0);
}

}  // namespace

/*
 * Checks, byte for byte, what show_parse_error writes to standard error. A table of texts and
 * positions covers single errors, each shown on a fresh parser. Later tests put several errors
 * through one parser, whose line_walk carries over from one error to the next, and require the
 * same output as the errors give alone. Standard error is captured around each run, and one
 * capture must end before the next begins, so the helpers open and close their own.
 */
#include "diagnostics.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parse_run.h"
#include "test_source.h"

namespace {

using namespace std::string_literals;

// Sets the error fields directly instead of parsing, so a case can name a position such as column
// 0 or a line number the text lacks. The parser is new on each call, so the search for the line
// starts at the top of the text; this makes the result the reference for the tests that reuse a
// parser.
std::string show(const TestSource &text, Location at, const char *message)
{
    Parser p = text.parser();
    p.error = message;
    p.error_location = at;
    testing::internal::CaptureStderr();
    show_parse_error(&p);
    std::string shown = testing::internal::GetCapturedStderr();
    // Showing an error uses it up: the pointer is cleared, and had_error stays behind to tell that
    // there was one.
    EXPECT_EQ(p.error, nullptr);
    EXPECT_TRUE(p.had_error);
    return shown;
}

// The text and the expected output are std::string so that a zero byte inside a line counts as
// content instead of ending it.
struct DiagnosticCase {
    const char *what;
    std::string text;
    Location at;
    std::string expected;
};

TEST(ShowParseError, PrintsHeaderExcerptAndCaret)
{
    // The caret stands after the width of "t.src:LINE: " and one fill byte for each column before
    // the error. For {7, 15} that is 9 + 14 = 23 spaces. For {1, 40} on the two-byte line "ab" the
    // 39 columns are cut to 2, which gives 11. For {1, 7000} the 6999 fill bytes are 6000 spaces,
    // the tab and 998 spaces, more than the 4096-byte block holds, so the fill has to flush
    // midway.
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
        {"a line longer than a diagnostic's block of 4 KiB, a tab in the fill",
         std::string(6000, 'x') + "\t" + std::string(3000, 'y') + "\n",
         {1, 7000},
         "t.src:1: error: expected '==='\n"
         "t.src:1: " +
             std::string(6000, 'x') + "\t" + std::string(3000, 'y') + "\n" + std::string(9 + 6000, ' ') +
             "\t" + std::string(998, ' ') + "^\n"},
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
        {"carriage return and newline end the excerpt",
         "a\r\n  \r\n# 9 \"x\"\r\n\r\nd\r\n",
         {10, 2},
         "t.src:10: error: expected '==='\n"
         "t.src:10: d\n"
         "           ^\n"},
        {"a carriage return elsewhere is shown",
         "a\rb\r\r\nc\r",
         {1, 2},
         "t.src:1: error: expected '==='\n"
         "t.src:1: a\rb\r\n"
         "          ^\n"},
        {"last line ending in a carriage return alone",
         "a\nb\r",
         {2, 3},
         "t.src:2: error: expected '==='\n"
         "t.src:2: b\r\n"
         "           ^\n"},
        {"byte-order mark before the first line",
         "\xEF\xBB\xBF\tab\n",
         {1, 3},
         "t.src:1: error: expected '==='\n"
         "t.src:1: \tab\n"
         "         \t ^\n"},
        {"byte-order mark before a line marker",
         "\xEF\xBB\xBF# 5\nab\n",
         {5, 2},
         "t.src:5: error: expected '==='\n"
         "t.src:5: ab\n"
         "          ^\n"},
    };
    for (const DiagnosticCase &c : cases) {
        SCOPED_TRACE(c.what);
        TestSource text(c.text);
        EXPECT_EQ(show(text, c.at, "expected '==='"), c.expected);
    }
}

TEST(ShowParseError, PrefixWidthFollowsTheSourceName)
{
    // The path is 25 bytes and ":2: " adds 4, so with the two columns before column 3 the caret
    // follows 31 spaces.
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
    // Comparing the whole capture also shows that nothing of the first error is printed again with
    // the second.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "t.src:1: error: first\n"
              "t.src:1: one\n"
              "          ^\n"
              "t.src:2: error: second\n"
              "t.src:2: two\n"
              "         ^\n");
    EXPECT_EQ(p.error, nullptr);
    EXPECT_TRUE(p.had_error);
    // The search for the line runs on a parser of its own, so showing an error must leave the
    // caller's position where it was.
    EXPECT_EQ(p.offset, 0);
}

// Shows the errors one after another on one parser, as a parse does.
std::string show_in_turn(const TestSource &text, const std::vector<Location> &errors)
{
    // One parser for the whole list: its line_walk is what lets a later error resume where the
    // search for an earlier one stopped. The capture spans the loop, so show, which captures too,
    // cannot be called inside it.
    Parser p = text.parser();
    testing::internal::CaptureStderr();
    for (Location at : errors) {
        p.error = "expected '==='";
        p.error_location = at;
        show_parse_error(&p);
    }
    return testing::internal::GetCapturedStderr();
}

// Line markers that number forward, back to lower numbers, past the largest number (the
// counter wraps) and to a line that is also the text's last, which has no newline.
const char renumbered_text[] =
    "a\n"
    "b\n"
    "# 10 \"x\"\n"
    "c\n"
    "\n"
    "# 2\n"
    "d\n"
    "e\n"
    "# 2147483647\n"
    "f\n"
    "g\n"
    "# 20\n"
    "h";

// Every line number the text gives, some twice, and numbers just beside them.
const int32_t renumbered_lines[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, 2, 3, 4, 5, 10, 11, 12, 20,
                                    21,        INT32_MAX};

// Each error's line is the first that the text numbers so, wherever the error before it
// was: errors in and out of text order show what each shows alone.
TEST(ShowParseError, ErrorsShownInTurnShowWhatEachShowsAlone)
{
    TestSource text(renumbered_text);
    std::vector<std::string> alone;
    for (int32_t line : renumbered_lines)
        alone.push_back(show(text, {line, 2}, "expected '==='"));
    EXPECT_EQ(alone[5],
              "t.src:2: error: expected '==='\n"
              "t.src:2: b\n"
              "          ^\n");

    const size_t n = std::size(renumbered_lines);
    for (size_t i = 0; i < n; i++) {
        for (size_t j = 0; j < n; j++) {
            for (size_t k = 0; k < n; k++) {
                SCOPED_TRACE(testing::Message() << renumbered_lines[i] << ", " << renumbered_lines[j] << ", "
                                                << renumbered_lines[k]);
                std::vector<Location> errors = {
                    {renumbered_lines[i], 2}, {renumbered_lines[j], 2}, {renumbered_lines[k], 2}};
                // With 15 numbers there are 3375 triples; ASSERT stops at the first that differs
                // instead of reporting them all.
                ASSERT_EQ(show_in_turn(text, errors), alone[i] + alone[j] + alone[k]);
            }
        }
    }
}

// Shows every diagnostic in shown again by itself on a fresh parser, whose walk starts
// at the top of the text, and counts them.
std::string shown_again_alone(const TestSource &text, const std::string &shown, int *count)
{
    std::string again;
    std::istringstream lines(shown);
    std::string header, excerpt, caret;
    *count = 0;
    // A diagnostic is exactly three lines, since neither the message nor the excerpt holds a line
    // feed. An incomplete group at the end is not counted, which the caller's check of the count
    // would notice.
    while (std::getline(lines, header) && std::getline(lines, excerpt) && std::getline(lines, caret)) {
        // "t.src:LINE: error: MESSAGE", then the caret under the column.
        size_t prefix_end = header.find(": ") + 2;
        // Skips the six bytes of "t.src:", so this works only for a text with that name; stoi
        // stops at the colon after the number.
        int32_t line = std::stoi(header.substr(6));
        std::string message = header.substr(header.find(": error: ") + 9);
        // Tabs in the fill are one byte each, as on the source line, so the caret's index gives
        // the column directly. With "t.src:40: " the prefix is 10 bytes, and a caret at index 11
        // means column 2.
        int32_t column = static_cast<int32_t>(caret.find('^') - prefix_end) + 1;
        again += show(text, {line, column}, message.c_str());
        ++*count;
    }
    return again;
}

// A whole parse with an error in nearly every trainer, line markers among them that
// number forward and back, and an error on the line right after each marker.
TEST(ShowParseError, ParseWithManyErrorsShowsWhatEachErrorShowsAlone)
{
    std::string source;
    for (int i = 0; i < 300; i++) {
        // Twelve markers, numbering from 3 and from 4000 in turn. The numbers from 3 on therefore
        // come back every 50 trainers, and the search has to restart for them.
        if (i % 25 == 0)
            source += "# " + std::to_string(i % 50 == 0 ? 3 : 4000) + "\n=== BROKEN\n\n";
        source += "=== TRAINER_" + std::to_string(i) + " ===\nName: A\nPic: B\n";
        // The trainer before a marker is kept, so the broken header after it is shown.
        source += i % 25 == 24 ? "Double Battle: No\n" : "Double Battle: yes\n";
        // A bad level goes to the multiples of 7 from 0 to 294, which makes 43.
        source += i % 7 == 0 ? "\nAlpha\nLevel: x\n\n" : "\nAlpha\n\n";
    }
    ParseRun run(source);
    int count;
    std::string alone = shown_again_alone(run.text, run.errors, &count);
    // 288 booleans, 43 integers, and the broken headers after the 10 trainers kept.
    EXPECT_EQ(count, 288 + 43 + 10);
    EXPECT_EQ(run.errors, alone);
    // Twelve trainers have a valid "No", but 49 and 224 are also multiples of 7 and have the bad
    // level, which leaves 10.
    EXPECT_EQ(run.parsed.trainers_n, 10);
}

}  // namespace

/*
 * Drives the cursor's matchers over short literal texts and checks what each returns, what its
 * token covers and where it leaves offset, line and column. Most tests walk a table, making a new
 * TestSource and Parser per row so that no position carries over. The failing rows matter as much
 * as the others: callers try one matcher after another, so a failed match has to leave the cursor
 * where it was. The one exception is a line marker without a line end, which match_empty_line
 * takes even though it returns false.
 */
#include "cursor.h"

#include <climits>

#include <gtest/gtest.h>

#include "test_source.h"

namespace {

using IdentifierMatcher = bool (*)(Parser *, Token *);

// name serves the trace message, since a function pointer would not tell the reader which matcher
// failed.
struct IdentifierCase {
    const char *name;
    IdentifierMatcher match;
    const char *input;
    bool ok;
    const char *token;  // what the token covers on success
};

TEST(IdentifierMatchers, TakeTheLongestRunOfTheirClass)
{
    // A space may start a human identifier but a digit may not, so " 5th" matches and "5th" does
    // not. Trailing spaces are trimmed after the scan: in "Ab Cd  @" the run reaches offset 7 and
    // is cut back to 5. Trimming "   /" leaves nothing, which counts as no match.
    const IdentifierCase cases[] = {
        {"identifier", match_identifier, "12abc_D-x", true, "12abc_D"},
        {"identifier", match_identifier, "Ab Cd", true, "Ab"},
        {"identifier", match_identifier, "-x", false, ""},
        {"identifier", match_identifier, "", false, ""},
        {"human", match_human_identifier, "5th", false, ""},
        {"human", match_human_identifier, "Ab Cd 2 / x", true, "Ab Cd 2"},
        {"human", match_human_identifier, "Ab Cd  @", true, "Ab Cd"},
        {"human", match_human_identifier, " 5th", true, " 5th"},
        {"human", match_human_identifier, "-Tumble", true, "-Tumble"},
        {"human", match_human_identifier, "   /", false, ""},
        {"human", match_human_identifier, "Ab'c", true, "Ab"},
        {"human", match_human_identifier, "\tX", false, ""},
        {"species", match_species_identifier, "Ab. C'd-e: 2 (", true, "Ab. C'd-e: 2"},
        {"species", match_species_identifier, "\tX", false, ""},
        {"species", match_species_identifier, "9\xc3\xa9t\xc3\xa9@", true, "9\xc3\xa9t\xc3\xa9"},
        {"species", match_species_identifier, "Foo(M)", true, "Foo"},
        {"species", match_species_identifier, "A\r\n", true, "A"},
    };
    for (const IdentifierCase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on \"" + c.input + "\"");
        TestSource text(c.input);
        Parser p = text.parser();
        Token t;
        ASSERT_EQ(c.match(&p, &t), c.ok);
        // Checked for failing rows too: the matcher fills the token before it knows the result,
        // giving an empty one at the cursor.
        EXPECT_EQ(t.source, &text.source);
        EXPECT_EQ(t.location.line, 1);
        EXPECT_EQ(t.location.column, 1);
        EXPECT_EQ(t.begin, 0);
        EXPECT_EQ(text_of(t), c.token);
        // Consumed exactly the token; trailing spaces stay for the next skip.
        EXPECT_EQ(p.offset, t.end);
        // Columns count bytes, not characters: the species token made of '9', 't' and two two-byte
        // letters is 6 bytes long and ends with the cursor at column 7.
        EXPECT_EQ(p.location.column, 1 + t.end);
    }
}

TEST(IdentifierMatchers, StartWhereTheCursorIs)
{
    TestSource text("x\n\tAb");
    Parser p = text.parser();
    p.offset = 3;
    p.location = {2, 2};
    Token t;
    ASSERT_TRUE(match_human_identifier(&p, &t));
    EXPECT_EQ(t.begin, 3);
    EXPECT_EQ(t.end, 5);
    EXPECT_EQ(t.location.line, 2);
    EXPECT_EQ(t.location.column, 2);
    EXPECT_EQ(p.location.column, 4);
}

// value is expected on failure as well, where it is 0.
struct IntCase {
    const char *input;
    bool ok;
    int32_t value;
    int32_t end;  // offset after the match
};

TEST(MatchInt, ReadsUnsignedDecimalModulo2To32)
{
    // Digits accumulate in an unsigned 32-bit number that is then stored as signed: 4294967297 is
    // 2^32 + 1 and reads as 1, and 2147483648 is 2^31 and reads as INT32_MIN. No sign or leading
    // blank is taken.
    const IntCase cases[] = {
        {"007", true, 7, 3},
        {"12abc", true, 12, 2},
        {"4294967297", true, 1, 10},
        {"2147483648", true, INT32_MIN, 10},
        {"99999999999999999999", true, static_cast<int32_t>(1661992959u), 20},
        {"-5", false, 0, 0},
        {" 5", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const IntCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        // The 42 never survives: a failed match overwrites it with 0, so a caller cannot keep a
        // default in the variable across a failed match_int.
        int32_t i = 42;
        EXPECT_EQ(match_int(&p, &i), c.ok);
        EXPECT_EQ(i, c.value);
        EXPECT_EQ(p.offset, c.end);
    }
}

TEST(MatchExact, IsAPrefixTestThatNeverReadsPastTheText)
{
    TestSource natures("Natures");
    Parser p = natures.parser();
    EXPECT_TRUE(match_exact(&p, ""));
    EXPECT_EQ(p.offset, 0);
    // Matching stops inside the word "Natures", so a caller that needs a whole word has to look at
    // what follows.
    EXPECT_TRUE(match_exact(&p, "Nature"));
    EXPECT_EQ(p.offset, 6);
    EXPECT_EQ(p.location.column, 7);
    // The 's' matches and then the text ends, so the scan must give up before it reads a byte for
    // '!'.
    EXPECT_FALSE(match_exact(&p, "s!"));
    EXPECT_EQ(p.offset, 6);

    TestSource short_text("==");
    p = short_text.parser();
    EXPECT_FALSE(match_exact(&p, "==="));
    EXPECT_EQ(p.offset, 0);
}

TEST(Cursor, CountsATabAsOneColumnAndNewlinesAsLines)
{
    TestSource text("\t \tx\ny");
    // Two tabs and a space are three bytes, hence offset 3 and column 4; tabs are not expanded to
    // tab stops.
    Parser p = text.parser();
    skip_whitespace(&p);
    EXPECT_EQ(p.offset, 3);
    EXPECT_EQ(p.location.column, 4);
    char c = 0;
    ASSERT_TRUE(peek_char(&p, &c));
    EXPECT_EQ(c, 'x');
    EXPECT_TRUE(match_exact(&p, "x\n"));
    EXPECT_EQ(p.location.line, 2);
    EXPECT_EQ(p.location.column, 1);
    EXPECT_TRUE(match_exact(&p, "y"));
    EXPECT_FALSE(peek_char(&p, &c));
    // At the end of the text peek_char leaves its output alone, so c keeps the 'x' from the
    // earlier peek.
    EXPECT_EQ(c, 'x');
}

TEST(Cursor, SkipWhitespaceStopsAtANewline)
{
    TestSource text(" \n x");
    Parser p = text.parser();
    skip_whitespace(&p);
    EXPECT_EQ(p.offset, 1);
    EXPECT_EQ(p.location.line, 1);
}

struct EolCase {
    const char *input;
    bool ok;
    int32_t end;
};

TEST(MatchEol, TakesBlanksAndOneNewlineButNeverTheEndOfText)
{
    // The end of the text is no line end, so loops that wait for match_eol need their own test for
    // it. In "\r\r\n" the first carriage return is followed by another, not by a newline, so
    // nothing matches.
    const EolCase cases[] = {
        {"\n\n", true, 1},
        {" \t\nx", true, 3},
        {"abc", false, 0},
        {"  ", false, 0},
        {"", false, 0},
        {" x\n", false, 0},
        // A carriage return ends a line only right before a newline.
        {"\r\n", true, 2},
        {" \t\r\nx", true, 4},
        {"\r", false, 0},
        {"\r\r\n", false, 0},
        {"\rx\n", false, 0},
        {"\n\r\n", true, 1},
    };
    for (const EolCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        EXPECT_EQ(match_eol(&p), c.ok);
        // On failure the blanks are not consumed either: " x\n" leaves the offset at 0, not 1.
        EXPECT_EQ(p.offset, c.end);
        EXPECT_EQ(p.location.line, c.ok ? 2 : 1);
        EXPECT_EQ(p.location.column, 1);
    }
}

struct UntilEolCase {
    const char *input;
    const char *token;
    int32_t token_column;
    int32_t end;  // offset of the cursor afterwards: the newline or the end of text
};

TEST(MatchUntilEol, TakesTheRestOfTheLineWithoutSurroundingBlanks)
{
    // The token starts after the leading blanks and the cursor stops at the line end: in "  a b
    // \t\nz" the token is [2, 5) at column 3 and the cursor goes to 7. A blank line gives an empty
    // token placed after its blanks, so " \t \n" has column 4. With "\r\r\n" just the last
    // carriage return belongs to the line end.
    const UntilEolCase cases[] = {
        {"  a b \t\nz", "a b", 3, 7},
        {"a: /@ b", "a: /@ b", 1, 7},
        {" \t \n", "", 4, 3},
        {"", "", 1, 0},
        // The line end "\r\n" stays out of the token; any other carriage return is a byte.
        {"x\r\n", "x", 1, 1},
        {"x \t\r\n", "x", 1, 3},
        {" \r\n", "", 2, 1},
        {"x\ry\n", "x\ry", 1, 3},
        {"x\r\r\n", "x\r", 1, 2},
        {"x\r", "x\r", 1, 2},
    };
    for (const UntilEolCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        Token t;
        match_until_eol(&p, &t);
        EXPECT_EQ(text_of(t), c.token);
        EXPECT_EQ(t.location.column, c.token_column);
        EXPECT_EQ(p.offset, c.end);
        // The line end itself is left for match_eol, so the line number has not moved yet.
        EXPECT_EQ(p.location.line, 1);
    }
}

struct EmptyLineCase {
    const char *input;
    bool ok;
    int32_t end;
    int32_t line;  // line number of the cursor afterwards
};

TEST(MatchEmptyLine, AcceptsBlankLinesAndHonoursLineMarkers)
{
    const EmptyLineCase cases[] = {
        {"\nx", true, 1, 2},
        {"  \t\nx", true, 4, 2},
        {"# 120 \"party.src\" 2\nx", true, 20, 120},
        {"# 0\n", true, 4, 0},
        {"# 4294967297\n", true, 13, 1},
        {"# 2147483648\n", true, 13, INT32_MIN},
        {"# 12", false, 4, 11},  // a marker on the last line is still taken
        {"#12\n", false, 0, 1},
        {"#  12\n", false, 0, 1},
        {" # 12\n", false, 0, 1},
        {"# -3\n", false, 0, 1},
        {"# x\n", false, 0, 1},
        {"#pragma rostergen level 5\n", false, 0, 1},
        {"x\n", false, 0, 1},
        {"  ", false, 0, 1},
        {"", false, 0, 1},
    };
    for (const EmptyLineCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        EXPECT_EQ(match_empty_line(&p), c.ok);
        EXPECT_EQ(p.offset, c.end);
        EXPECT_EQ(p.location.line, c.line);
    }
}

struct SkipLineCase {
    const char *input;
    int32_t end;
    Location after;
};

TEST(SkipLine, PassesTheLineAndItsLineEnd)
{
    const SkipLineCase cases[] = {
        {"abc\ndef", 4, {2, 1}}, {"abc\r\ndef", 5, {2, 1}}, {"a\rb\nc", 4, {2, 1}}, {"\r\n\r\n", 2, {2, 1}},
        {"# 9\nx", 4, {2, 1}},   {"abc", 3, {1, 4}},        {"abc\r", 4, {1, 5}},   {"", 0, {1, 1}},
    };
    for (const SkipLineCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        skip_line(&p);
        EXPECT_EQ(p.offset, c.end);
        EXPECT_EQ(p.location.line, c.after.line);
        EXPECT_EQ(p.location.column, c.after.column);
    }
}

// Line markers can number a line 2147483647; the lines after it wrap on, as match_eol
// counts them, in whichever way they are passed.
TEST(SkipLine, LineNumbersWrapAsTheMatchersCountThem)
{
    TestSource text("a\nb\r\nc");
    Parser p = text.parser();
    p.location.line = INT32_MAX;
    // Copied before the first skip, so that both ways of passing the line start from the same
    // INT32_MAX.
    Parser eol = p;
    skip_line(&p);
    EXPECT_EQ(p.location.line, INT32_MIN);
    skip_line(&p);
    EXPECT_EQ(p.location.line, INT32_MIN + 1);
    Token rest;
    match_until_eol(&eol, &rest);
    ASSERT_TRUE(match_eol(&eol));
    EXPECT_EQ(eol.location.line, INT32_MIN);
}

struct ByteOrderMarkCase {
    const char *input;
    int32_t start;  // offset where the cursor is put
    int32_t end;    // offset afterwards; the column stays 1
};

TEST(SkipByteOrderMark, StepsOverTheMarkAtTheStartOnly)
{
    // The mark counts at offset 0 alone: a second one right after it stays in the text, and in the
    // last row the cursor stands on the mark's bytes at offset 1 yet does not move. The two-byte
    // text must be refused by its size before three bytes are compared.
    const ByteOrderMarkCase cases[] = {
        {"\xEF\xBB\xBF=== A ===\n", 0, 3},
        {"\xEF\xBB\xBF", 0, 3},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", 0, 3},
        {"\xEF\xBB", 0, 0},
        {"\xEF\xBBx", 0, 0},
        {"", 0, 0},
        {"x\xEF\xBB\xBF", 1, 1},
    };
    for (const ByteOrderMarkCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        // Moves the offset but not the column, so the column check below holds for the row that
        // starts at 1 as well.
        p.offset = c.start;
        skip_byte_order_mark(&p);
        EXPECT_EQ(p.offset, c.end);
        EXPECT_EQ(p.location.line, 1);
        EXPECT_EQ(p.location.column, 1);
    }
}

TEST(Matchers, CarryTheErrorStateThrough)
{
    TestSource text("abc 12\n");
    Parser p = text.parser();
    // A trial Parser assigned back replaces the whole struct, error fields included. A matcher
    // that reset them would therefore lose a pending message or the record that an error was
    // already shown.
    p.error = "pending";
    p.error_location = {9, 9};
    p.had_error = true;
    Token t;
    int32_t n;
    ASSERT_TRUE(match_identifier(&p, &t));
    skip_whitespace(&p);
    ASSERT_TRUE(match_int(&p, &n));
    ASSERT_TRUE(match_eol(&p));
    EXPECT_STREQ(p.error, "pending");
    EXPECT_EQ(p.error_location.line, 9);
    EXPECT_TRUE(p.had_error);
}

}  // namespace

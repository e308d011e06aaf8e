#include "cursor.h"

#include <climits>

#include <gtest/gtest.h>

#include "test_source.h"

namespace {

using IdentifierMatcher = bool (*)(Parser *, Token *);

struct IdentifierCase {
    const char *name;
    IdentifierMatcher match;
    const char *input;
    bool ok;
    const char *token;  // what the token covers on success
};

TEST(IdentifierMatchers, TakeTheLongestRunOfTheirClass)
{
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
        EXPECT_EQ(t.source, &text.source);
        EXPECT_EQ(t.location.line, 1);
        EXPECT_EQ(t.location.column, 1);
        EXPECT_EQ(t.begin, 0);
        EXPECT_EQ(text_of(t), c.token);
        // Consumed exactly the token; trailing spaces stay for the next skip.
        EXPECT_EQ(p.offset, t.end);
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

struct IntCase {
    const char *input;
    bool ok;
    int32_t value;
    int32_t end;  // offset after the match
};

TEST(MatchInt, ReadsUnsignedDecimalModulo2To32)
{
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
    EXPECT_TRUE(match_exact(&p, "Nature"));
    EXPECT_EQ(p.offset, 6);
    EXPECT_EQ(p.location.column, 7);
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
    const EolCase cases[] = {
        {"\n\n", true, 1}, {" \t\nx", true, 3}, {"abc", false, 0},  {"  ", false, 0},
        {"", false, 0},    {"\r\n", false, 0},  {" x\n", false, 0},
    };
    for (const EolCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        EXPECT_EQ(match_eol(&p), c.ok);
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
    const UntilEolCase cases[] = {
        {"  a b \t\nz", "a b", 3, 7}, {"x\r\n", "x\r", 1, 2}, {"a: /@ b", "a: /@ b", 1, 7},
        {" \t \n", "", 4, 3},         {"", "", 1, 0},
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

TEST(Matchers, CarryTheErrorStateThrough)
{
    TestSource text("abc 12\n");
    Parser p = text.parser();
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

/*
 * Runs the value converters over small texts and compares results, recorded errors and the
 * caller's cursor with expected ones. The table tests build a fresh Value for each row, pass its
 * caller and token to one converter, then look at the outputs and call the Value's own checks.
 * Many outputs are preset to a telling number, so that a missing store or an unwanted one shows.
 * Since the token stands at column 10, an error column in the tables is 10 plus the offset of the
 * trouble within the value.
 */
#include "converters.h"

#include <string>

#include <gtest/gtest.h>

#include "line_parsers.h"
#include "test_source.h"

namespace {

// A value token as the line parsers make it: it stands at line 4, column 10, and the text
// goes on after it, so a converter that reads past the value's end is caught.
struct Value {
    // Declared first because members are initialised in this order: token takes the address of
    // text.source, and caller is made from text. Moving text below them would have them use it
    // before it is constructed.
    TestSource text;
    Token token;
    Parser caller;

    explicit Value(const std::string &value)
        : text(value + " / 9 Def / X\nmore"), token{&text.source,
                                                    {4, 10},
                                                    0,
                                                    static_cast<int32_t>(value.size())},
          caller(text.parser())
    {
    }

    // The caller's cursor never moves and nothing is shown.
    void expect_caller_untouched() const
    {
        EXPECT_EQ(caller.offset, 0);
        EXPECT_EQ(caller.location.line, 1);
        EXPECT_EQ(caller.location.column, 1);
        EXPECT_FALSE(caller.had_error);
    }

    void expect_error(const char *message, int32_t column) const
    {
        EXPECT_STREQ(caller.error, message);
        EXPECT_EQ(caller.error_location.line, 4);
        EXPECT_EQ(caller.error_location.column, column);
    }
};

std::string joined(const String *list, int32_t n)
{
    // A String is a slice without a terminating zero, so each piece is built from its pointer and
    // length; reading list[i].data as a C string would run on into the text after it.
    std::string s;
    for (int32_t i = 0; i < n; i++)
        s += (i ? "|" : "") + std::string(list[i].data, static_cast<size_t>(list[i].length));
    return s;
}

TEST(TokenString, SlicesTheSourceWithoutCopying)
{
    TestSource text("Name: Foo\n");
    // "Name: " takes offsets 0 to 5, so [6, 9) covers "Foo". Comparing pointers below, not
    // characters, is what proves that the slice points into the source buffer.
    Token t{&text.source, {1, 7}, 6, 9};
    String s = token_string(t);
    EXPECT_EQ(s.data, text.source.buffer + 6);
    EXPECT_EQ(s.length, 3);

    // A zeroed Token has a null source, so token_string must return before it reaches for the
    // buffer.
    String absent = token_string(Token{});
    EXPECT_EQ(absent.data, nullptr);
    EXPECT_EQ(absent.length, 0);

    String nature = token_string(Token{&nature_source, {1, 1}, 0, 6});
    EXPECT_EQ(std::string(nature.data, 6), "Nature");
}

TEST(IsLiteralToken, ComparesWholeTokensCaseSensitively)
{
    TestSource text("Names");
    Token names{&text.source, {1, 1}, 0, 5};
    // Shares its buffer with names and is followed there by an 's'. A comparison that ignored the
    // token's end would take it for "Names".
    Token name{&text.source, {1, 1}, 0, 4};
    // Empty but with a real source, unlike Token{} below, whose String has null data. Both must
    // equal the empty keyword.
    Token empty{&text.source, {1, 1}, 2, 2};
    EXPECT_TRUE(is_literal_token(names, "Names"));
    EXPECT_TRUE(is_literal_token(name, "Name"));
    EXPECT_FALSE(is_literal_token(name, "Names"));
    EXPECT_FALSE(is_literal_token(names, "Name"));
    EXPECT_FALSE(is_literal_token(name, "name"));
    EXPECT_FALSE(is_literal_token(name, ""));
    EXPECT_TRUE(is_literal_token(empty, ""));
    EXPECT_TRUE(is_literal_token(Token{}, ""));
}

// For rows that succeed, error is null and column is not looked at; for rows that fail, list is
// not looked at.
struct ListCase {
    const char *value;
    int32_t max;
    bool ok;
    const char *list;  // the entries stored, joined by "|"
    const char *error;
    int32_t column;
};

TEST(TokenHumanIdentifiers, ReadsSlashSeparatedNamesUpToTheCapacity)
{
    // Reaching the capacity ends the reading without an error if a '/' comes next, whatever
    // follows that slash: "A / B / C / D /" passes with max 4. Another byte there is still an
    // error: in "A / B / C / D, E" the comma is at offset 13, which gives column 23.
    const ListCase cases[] = {
        {"A/B", 4, true, "A|B", nullptr, 0},
        {"A B / C", 4, true, "A B|C", nullptr, 0},
        {"Ab-c_d 2", 32, true, "Ab-c_d 2", nullptr, 0},
        {"A / B / C / D / E", 4, true, "A|B|C|D", nullptr, 0},
        {"A / B / C / D /", 4, true, "A|B|C|D", nullptr, 0},
        {"A / B / C / D, E", 4, false, "", "expected '/' or newline", 23},
        {"A@B", 4, false, "", "expected '/' or newline", 11},
        {"A / / B", 4, false, "", "expected identifier", 14},
        {"A /", 4, false, "", "expected identifier", 13},
        {"", 4, false, "", "expected identifier", 10},
        {"5th", 4, false, "", "expected identifier", 10},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.value);
        Value v(c.value);
        // Must hold at least the largest max in the table, which is 32.
        String list[32];
        int32_t n = 99;
        // ASSERT, not EXPECT, because the checks below depend on the outcome: after an unexpected
        // failure n could still be 99, and joined would read far past the 32 entries.
        ASSERT_EQ(token_human_identifiers(&v.caller, v.token, list, &n, c.max), c.ok);
        if (c.ok) {
            EXPECT_EQ(joined(list, n), c.list);
            EXPECT_EQ(v.caller.error, nullptr);
        } else {
            // A failed call must leave the caller's count as it was.
            EXPECT_EQ(n, 99);
            v.expect_error(c.error, c.column);
        }
        v.expect_caller_untouched();
    }
}

TEST(TokenHumanIdentifiers, NeverWritesPastTheCapacity)
{
    Value v("A / B / C / D / E / F");
    // Exactly as long as the max passed below, so a fifth store would land outside the array; in
    // the table test above, the longer list would absorb it.
    String items[4];
    int32_t n = 0;
    ASSERT_TRUE(token_human_identifiers(&v.caller, v.token, items, &n, 4));
    EXPECT_EQ(joined(items, n), "A|B|C|D");
}

// Slots are in the order HP, Atk, Def, SpA, SpD, Spe, whatever the order in the text. Failing rows
// give {} because their stats are not compared.
struct StatsCase {
    const char *value;
    bool require_all;
    bool ok;
    int32_t stats[6];  // after the call, from a spread of 7s
    const char *error;
    int32_t column;
};

TEST(TokenStats, StoresNamedStatsAndKeepsTheOthers)
{
    const char *stat_name = "expected 'HP', 'Atk', 'Def', 'SpA', 'SpD', or 'Spe'";
    const char *all = "expected all of 'HP', 'Atk', 'Def', 'SpA', 'SpD', and 'Spe'";
    // A repeated stat keeps its last value, and numbers wrap modulo 2^32, so 4294967297 is stored
    // as 1. A wrong name is reported where the name starts: "252 HPx" fails at offset 4, column
    // 14. Something missing is reported at the value's end: the five-stat value is 41 bytes long,
    // hence column 51.
    const StatsCase cases[] = {
        {"252 HP / 4 Atk / 252 Spe", false, true, {252, 4, 7, 7, 7, 252}, nullptr, 0},
        {"1 HP / 2 Atk / 3 Def / 4 SpA / 5 SpD / 6 Spe", true, true, {1, 2, 3, 4, 5, 6}, nullptr, 0},
        {"6 Spe/5 SpD/4 SpA/3 Def/2 Atk/1 HP", true, true, {1, 2, 3, 4, 5, 6}, nullptr, 0},
        {"31 HP / 31 Atk / 31 Def / 31 SpA / 31 SpD", false, true, {31, 31, 31, 31, 31, 7}, nullptr, 0},
        {"31 HP / 31 Atk / 31 Def / 31 SpA / 31 SpD", true, false, {}, all, 51},
        {"252HP", false, true, {252, 7, 7, 7, 7, 7}, nullptr, 0},
        {"999 HP / 1 HP", false, true, {1, 7, 7, 7, 7, 7}, nullptr, 0},
        {"4294967297 Spe", false, true, {7, 7, 7, 7, 7, 1}, nullptr, 0},
        {"252 HP /", false, false, {}, "expected integer", 18},
        {"HP 252", false, false, {}, "expected integer", 10},
        {"", false, false, {}, "expected integer", 10},
        {"-1 HP", false, false, {}, "expected integer", 10},
        {"252 hp", false, false, {}, stat_name, 14},
        {"252 HPx", false, false, {}, stat_name, 14},
        {"5 / 6 HP", false, false, {}, stat_name, 12},
        {"252", false, false, {}, stat_name, 13},
        {"252 HP, 4 Atk", false, false, {}, "expected '/' or newline", 16},
    };
    for (const StatsCase &c : cases) {
        SCOPED_TRACE(c.value);
        Value v(c.value);
        // The 7s show which slots the converter left alone: "252HP" must change the first and keep
        // the other five.
        int32_t stats[6] = {7, 7, 7, 7, 7, 7};
        ASSERT_EQ(token_stats(&v.caller, v.token, stats, c.require_all), c.ok);
        if (c.ok) {
            for (int i = 0; i < 6; i++)
                EXPECT_EQ(stats[i], c.stats[i]) << "stat " << i;
            EXPECT_EQ(v.caller.error, nullptr);
        } else {
            v.expect_error(c.error, c.column);
        }
        v.expect_caller_untouched();
    }
}

TEST(TokenBool, AcceptsExactlyYesAndNo)
{
    for (const char *value : {"Yes", "No"}) {
        Value v(value);
        // Starts as the opposite of the expected result, so a converter that returned true without
        // storing would fail.
        bool flag = value[0] == 'N';
        ASSERT_TRUE(token_bool(&v.caller, v.token, &flag));
        EXPECT_EQ(flag, value[0] == 'Y');
        v.expect_caller_untouched();
    }
    // "Yes " is refused because the comparison covers the whole token, its trailing space
    // included.
    for (const char *value : {"yes", "YES", "True", "1", "", "Yes "}) {
        SCOPED_TRACE(value);
        Value v(value);
        bool flag = true;
        ASSERT_FALSE(token_bool(&v.caller, v.token, &flag));
        EXPECT_TRUE(flag);
        v.expect_error("invalid boolean", 10);
        v.expect_caller_untouched();
    }
}

TEST(TokenGender, MapsMarksToCodes)
{
    const struct {
        const char *value;
        int32_t code;
    } accepted[] = {{"", 0}, {"M", 1}, {"Male", 1}, {"F", 2}, {"Female", 2}};
    for (const auto &c : accepted) {
        SCOPED_TRACE(c.value);
        Value v(c.value);
        // 9 is none of the codes 0, 1 and 2, so it tells a stored 0 from no store, and a failed
        // call from one that wrote something.
        int32_t code = 9;
        ASSERT_TRUE(token_gender(&v.caller, v.token, &code));
        EXPECT_EQ(code, c.code);
        v.expect_caller_untouched();
    }
    for (const char *value : {"m", "Males", "X", "female"}) {
        SCOPED_TRACE(value);
        Value v(value);
        int32_t code = 9;
        ASSERT_FALSE(token_gender(&v.caller, v.token, &code));
        EXPECT_EQ(code, 9);
        v.expect_error("invalid gender", 10);
    }
    // A member header without a gender mark gives the absent token.
    Value v("");
    int32_t code = 9;
    // Passes Token{} instead of v.token: the "" row above has a source and zero length, while this
    // one has no source at all. v serves here just for its caller.
    ASSERT_TRUE(token_gender(&v.caller, Token{}, &code));
    EXPECT_EQ(code, 0);
}

}  // namespace

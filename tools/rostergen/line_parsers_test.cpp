/*
 * Tables of input lines are run through parse_section, parse_attribute and parse_critter_header,
 * one parser call per row. Each row gets its own TestSource and a cursor at the start of the text,
 * and states whether the line is accepted, the texts of its tokens and the expected error with its
 * column, counted from 1. Token texts are compared only for accepted lines, since a parser may
 * have written some tokens before it refused the line. Every row ends in expect_outcome, which
 * holds the cursor and error rules the three parsers share.
 */
#include "line_parsers.h"

#include <string>

#include <gtest/gtest.h>

#include "test_source.h"

namespace {

// The outcome of one line parser call, in a form a table can state: a token as its text
// ("-" for the absent token), and the recorded error with its column.
std::string shown(const Token &t)
{
    // A null source alone marks absence; the other fields are checked too, so that a half-filled
    // token cannot pass for Token{}.
    if (t.source == nullptr) {
        EXPECT_EQ(t.begin, 0);
        EXPECT_EQ(t.end, 0);
        EXPECT_EQ(t.location.line, 0);
        EXPECT_EQ(t.location.column, 0);
        return "-";
    }
    return text_of(t);
}

// Checks what every line parser promises about the cursor and the error fields.
void expect_outcome(const Parser &before, const Parser &after, bool ok, const char *error,
                    int32_t error_column)
{
    // A refused line must leave the cursor where it was, because the caller goes on from there:
    // parse_party looks for an empty line or ends the party at a line that was no member header.
    if (ok) {
        EXPECT_EQ(after.location.line, before.location.line + 1);
        EXPECT_EQ(after.location.column, 1);
    } else {
        EXPECT_EQ(after.offset, before.offset);
        EXPECT_EQ(after.location.line, before.location.line);
        EXPECT_EQ(after.location.column, before.location.column);
    }
    if (error == nullptr) {
        EXPECT_EQ(after.error, nullptr);
    } else {
        EXPECT_STREQ(after.error, error);
        // The error is on the line being read even when that line is cut short, since the parsers
        // do not scan past its end.
        EXPECT_EQ(after.error_location.line, before.location.line);
        EXPECT_EQ(after.error_location.column, error_column);
    }
    // The line parsers only record a reason, which the caller may still drop, as parse_party does
    // before its first header; had_error must stay unset.
    EXPECT_FALSE(after.had_error);
}

struct SectionCase {
    const char *input;
    bool ok;
    const char *section;
    // Null for an accepted line, and also for a refused one that is not of this kind, such as "==
    // A ==", which lacks the opening mark.
    const char *error;
    int32_t column;
};

// In "=== A ====" the closing mark takes columns 7 to 9, so the fourth '=' is the stray character
// at column 10. In "=== TRAINER A ===" the identifier stops at the blank and the closing mark is
// looked for at column 13. A '\r' without '\n', or the end of the text, is no line end.
TEST(ParseSection, ReadsTheIdentifierBetweenMarks)
{
    const SectionCase cases[] = {
        {"===TRAINER_A===\n", true, "TRAINER_A", nullptr, 0},
        {"===  TRAINER_A \t===  \nx", true, "TRAINER_A", nullptr, 0},
        {"=== 1ST ===\n", true, "1ST", nullptr, 0},
        {"=== TRAINER A ===\n", false, "", "expected '==='", 13},
        {"=== TRAINER_A\n", false, "", "expected '==='", 14},
        {"==== A ===\n", false, "", "expected identifier", 4},
        {"===\n", false, "", "expected identifier", 4},
        {"=== A ====\n", false, "", "unexpected character in section", 10},
        {"=== A === \r\n", true, "A", nullptr, 0},
        {"=== A ===\r\r\n", false, "", "unexpected character in section", 10},
        {"=== A ===\r", false, "", "unexpected character in section", 10},
        {"=== A ===", false, "", "unexpected character in section", 10},
        {"== A ==\n", false, "", nullptr, 0},
        {" === A ===\n", false, "", nullptr, 0},
        {"", false, "", nullptr, 0},
    };
    for (const SectionCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        Token section{};
        // A wrong result ends the test here, so text_of below is not given a token that was never
        // filled.
        ASSERT_EQ(parse_section(&p, &section), c.ok);
        if (c.ok) {
            EXPECT_EQ(text_of(section), c.section);
        }
        expect_outcome(text.parser(), p, c.ok, c.error, c.column);
    }
}

struct AttributeCase {
    const char *input;
    bool ok;
    const char *key;
    const char *value;
    // Where the value starts once blanks after the ':' are skipped; an empty value still has a
    // place, column 6 for "Name:". The bare Nature form has its value first, at column 1.
    int32_t value_column;
    const char *error;
    int32_t column;
};

// The two malformed Nature lines differ by their first byte. "Hardy Nature x" also reads as a key
// of 14 bytes, so the missing ':' at column 15 replaces the reason parse_nature recorded. "5
// Nature x" cannot start a key, so parse_nature's own reason stands, at the 'x' in column 10.
TEST(ParseAttribute, ReadsKeyAndValueOrTheBareNatureForm)
{
    const AttributeCase cases[] = {
        {"Name:Foo\n", true, "Name", "Foo", 6, nullptr, 0},
        {"Name: Foo\n", true, "Name", "Foo", 7, nullptr, 0},
        {"Name : Foo  \n", true, "Name", "Foo", 8, nullptr, 0},
        {"Name:\n", true, "Name", "", 6, nullptr, 0},
        {"Double Battle: Yes\n", true, "Double Battle", "Yes", 16, nullptr, 0},
        {"Pool Rules: a:b / c@d\t\n", true, "Pool Rules", "a:b / c@d", 13, nullptr, 0},
        {" Name: A\n", true, " Name", "A", 8, nullptr, 0},
        {"Natures: X\n", true, "Natures", "X", 10, nullptr, 0},
        {"Hardy Nature\n", true, "Nature", "Hardy", 1, nullptr, 0},
        {"Hardy  Nature  \n", true, "Nature", "Hardy", 1, nullptr, 0},
        {"Name Foo\n", false, "", "", 0, "expected ':' or 'Nature'", 9},
        {"HardyNature\n", false, "", "", 0, "expected ':' or 'Nature'", 12},
        {"Hardy Nature x\n", false, "", "", 0, "expected ':' or 'Nature'", 15},
        {"- Tumble\n", false, "", "", 0, "expected ':' or 'Nature'", 9},
        {"5 Nature x\n", false, "", "", 0, "unexpected character in nature", 10},
        {"5 Nature", false, "", "", 0, "unexpected character in nature", 9},
        {"Name: Foo", false, "", "", 0, "unexpected character in attribute", 10},
        {"\tName: A\n", false, "", "", 0, nullptr, 0},
        {"5th: A\n", false, "", "", 0, nullptr, 0},
        {"\n", false, "", "", 0, nullptr, 0},
        {"Name: Foo \r\n", true, "Name", "Foo", 7, nullptr, 0},
        {"Name:\r\n", true, "Name", "", 6, nullptr, 0},
        {"Hardy Nature\r\n", true, "Nature", "Hardy", 1, nullptr, 0},
        {"Name: Foo\r", false, "", "", 0, "unexpected character in attribute", 11},
        {"Hardy Nature\r", false, "", "", 0, "expected ':' or 'Nature'", 13},
    };
    for (const AttributeCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        Token key{}, value{};
        ASSERT_EQ(parse_attribute(&p, &key, &value), c.ok);
        if (c.ok) {
            EXPECT_EQ(text_of(key), c.key);
            EXPECT_EQ(text_of(value), c.value);
            EXPECT_EQ(value.location.column, c.value_column);
        }
        expect_outcome(text.parser(), p, c.ok, c.error, c.column);
    }
}

// The key of the bare form is a token of nature_source, so its offsets 0 to 6 index that fixed
// word and not the text, while its location still points into the text, for messages.
TEST(ParseAttribute, BareNatureKeyIsTheFixedWordAtTheLineStart)
{
    TestSource text("Name: A\n Calm Nature\n");
    Parser p = text.parser();
    Token key, value;
    ASSERT_TRUE(parse_attribute(&p, &key, &value));
    ASSERT_FALSE(parse_attribute(&p, &key, &value));  // the bare form cannot start with a blank
    // Offset and column are separate fields and must be stepped together: tokens take their text
    // from one and their location from the other.
    p.offset++;
    p.location.column++;
    ASSERT_TRUE(parse_attribute(&p, &key, &value));
    EXPECT_EQ(key.source, &nature_source);
    EXPECT_EQ(key.begin, 0);
    EXPECT_EQ(key.end, 6);
    EXPECT_EQ(key.location.line, 2);
    EXPECT_EQ(key.location.column, 2);
    EXPECT_EQ(value.source, &text.source);
    EXPECT_EQ(text_of(value), "Calm");
    EXPECT_EQ(p.location.line, 3);
}

struct HeaderCase {
    const char *input;
    bool ok;
    // In accepted rows "-" stands for a token the header did not give; the empty strings of
    // refused rows are not compared.
    const char *nickname;
    const char *species;
    const char *gender;
    const char *item;
    const char *error;
    int32_t column;
};

// A single group is a gender when it is one byte long, so "Foo (X)" has gender X, while "Foo ( M)"
// has a two-byte group and makes Foo the nickname. With two groups the second is the gender at any
// length, but it cannot start with a digit: "(5)" fails at column 12.
TEST(ParseCritterHeader, TellsNicknameSpeciesAndGenderApart)
{
    const HeaderCase cases[] = {
        {"Foo\n", true, "-", "Foo", "-", "-", nullptr, 0},
        {"Foo (M)\n", true, "-", "Foo", "M", "-", nullptr, 0},
        {"Foo (X)\n", true, "-", "Foo", "X", "-", nullptr, 0},
        {"Bar (Foo)\n", true, "Bar", "Foo", "-", "-", nullptr, 0},
        {"Bar (Foo) (Female)\n", true, "Bar", "Foo", "Female", "-", nullptr, 0},
        {"Foo @ Ab Cd\n", true, "-", "Foo", "-", "Ab Cd", nullptr, 0},
        {"Foo(M)@X\n", true, "-", "Foo", "M", "X", nullptr, 0},
        {"Foo ( M)\n", true, "Foo", " M", "-", "-", nullptr, 0},
        {"Dr. Brine-Z: \xc3\xa9 (F) @ Acorn  \n", true, "-", "Dr. Brine-Z: \xc3\xa9", "F", "Acorn", nullptr,
         0},
        {"Foo (Bar\n", false, "", "", "", "", "expected ')'", 9},
        {"Foo (Bar )\n", false, "", "", "", "", "expected ')'", 9},
        {"Foo ()\n", false, "", "", "", "", "expected species or gender", 6},
        {"Foo ( )\n", false, "", "", "", "", "expected species or gender", 6},
        {"Bar (Foo) ()\n", false, "", "", "", "", "expected gender", 12},
        {"Bar (Foo) (5)\n", false, "", "", "", "", "expected gender", 12},
        {"Bar (Foo) (F\n", false, "", "", "", "", "expected ')'", 13},
        {"Foo @\n", false, "", "", "", "", "expected item", 6},
        {"Foo @ Ab'c\n", false, "", "", "", "", "unexpected character in Critter header", 9},
        {"Foo (M) x\n", false, "", "", "", "", "unexpected character in Critter header", 9},
        {"Foo", false, "", "", "", "", "unexpected character in Critter header", 4},
        {"\tFoo\n", false, "", "", "", "", nullptr, 0},
        {"(Foo)\n", false, "", "", "", "", nullptr, 0},
        {"- Tumble\n", true, "-", "- Tumble", "-", "-", nullptr, 0},
        {"", false, "", "", "", "", nullptr, 0},
        {"Bar (Foo) (F) @ X \r\n", true, "Bar", "Foo", "F", "X", nullptr, 0},
        {"Foo\r\n", true, "-", "Foo", "-", "-", nullptr, 0},
        {"Foo\r\r\n", false, "", "", "", "", "unexpected character in Critter header", 4},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.input);
        TestSource text(c.input);
        Parser p = text.parser();
        Token nickname{}, species{}, gender{}, item{};
        ASSERT_EQ(parse_critter_header(&p, &nickname, &species, &gender, &item), c.ok);
        if (c.ok) {
            EXPECT_EQ(shown(nickname), c.nickname);
            EXPECT_EQ(shown(species), c.species);
            EXPECT_EQ(shown(gender), c.gender);
            EXPECT_EQ(shown(item), c.item);
        }
        expect_outcome(text.parser(), p, c.ok, c.error, c.column);
    }
}

}  // namespace

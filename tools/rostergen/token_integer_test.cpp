/*
 * Runs token_integer over a table of byte strings and checks the number or the error, the error's
 * location, and that the parser does not move. Each token covers the first length bytes of its
 * buffer. A second test passes a token that has no source.
 */
#include "token_integer.h"

#include <gtest/gtest.h>

#include "test_source.h"

namespace {

struct IntegerCase {
    const char *buffer;  // the value is the first `length` bytes; the rest lies beyond it
    int32_t length;
    const char *error;  // null when the value reads
    int32_t number;
};

// 4294967297 is 2^32 + 1, which 32-bit arithmetic would wrap to 1. In 99999999999x the digits are
// already out of range, yet the letter decides the message, because the stop position is checked
// before the range.
const IntegerCase integer_cases[] = {
    {"50", 2, nullptr, 50},
    {"+7", 2, nullptr, 7},
    {"-3", 2, nullptr, -3},
    {"007", 3, nullptr, 7},
    {"\v\f 12", 5, nullptr, 12},
    {"", 0, nullptr, 0},
    {"2147483647", 10, nullptr, 2147483647},
    {"-2147483648", 11, nullptr, INT32_MIN},
    // Only the value's own bytes count, whatever follows them in the buffer.
    {"59", 1, nullptr, 5},
    {"5\n6", 1, nullptr, 5},
    {"50x", 3, "invalid integer", 0},
    {"5 0", 3, "invalid integer", 0},
    {"0x10", 4, "invalid integer", 0},
    {"1.5", 3, "invalid integer", 0},
    {"5\r", 2, "invalid integer", 0},
    {"\r", 1, "invalid integer", 0},
    {"+", 1, "invalid integer", 0},
    {"-", 1, "invalid integer", 0},
    {"x5", 2, "invalid integer", 0},
    {"2147483648", 10, "integer too large", 0},
    {"-2147483649", 11, "integer too large", 0},
    {"4294967297", 10, "integer too large", 0},
    {"99999999999999999999999999", 26, "integer too large", 0},
    {"99999999999x", 12, "invalid integer", 0},
};

TEST(TokenInteger, ReadsOnlyTheValueBytes)
{
    for (const IntegerCase &c : integer_cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.buffer << "\" length " << c.length);
        // A line "Level: " puts the value at line 3, column 8.
        TestSource text(c.buffer);
        Token value{&text.source, {3, 8}, 0, c.length};
        Parser p = text.parser();
        // No case expects -77, so finding it afterwards proves that a failed read left the output
        // alone.
        int32_t number = -77;
        bool ok = token_integer(&p, value, &number);
        if (c.error) {
            EXPECT_FALSE(ok);
            EXPECT_STREQ(p.error, c.error);
            EXPECT_EQ(p.error_location.line, 3);
            EXPECT_EQ(p.error_location.column, 8);
            EXPECT_EQ(number, -77);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(p.error, nullptr);
            EXPECT_EQ(number, c.number);
        }
        EXPECT_EQ(p.offset, 0);
    }
}

TEST(TokenInteger, AbsentValueIsZero)
{
    TestSource text("x");
    Parser p = text.parser();
    int32_t number = -77;
    // Begin equals end here, so the loops stop before they touch the null buffer.
    EXPECT_TRUE(token_integer(&p, Token{}, &number));
    EXPECT_EQ(number, 0);
}

}  // namespace

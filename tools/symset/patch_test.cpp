/*
 * Checks parse_byte_value against a table of accepted and rejected texts.
 */
#include "patch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseByteValueTest, ABackslashAnXAndTwoHexDigits)
{
    const struct {
        const char *text;
        // An int, so that -1 for a rejected text stays apart from 0xff.
        int value;
    } cases[] = {
        {"\\x00", 0x00}, {"\\x08", 0x08}, {"\\x1f", 0x1f}, {"\\xAB", 0xab}, {"\\xff", 0xff}, {"", -1},
        {"\\x", -1},     {"\\x1", -1},    {"\\x123", -1},  {"\\xg1", -1},   {"\\x1g", -1},   {"x12", -1},
        {"\\X12", -1},   {"/x12", -1},    {"12", -1},      {"\\x 1", -1},   {"\\x-1", -1},
    };
    for (const auto &c : cases) {
        // No case expects 0x5a, so a success that stored nothing would show.
        uint8_t value = 0x5a;
        bool parsed = parse_byte_value(c.text, &value);
        EXPECT_EQ(parsed ? value : -1, c.value) << c.text;
    }
}

}  // namespace

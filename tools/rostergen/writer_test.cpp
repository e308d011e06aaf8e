#include "writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "written.h"

namespace {

// Compares megabytes of text by their first difference, shown with some context: the
// difference that a plain comparison would print of two such texts takes too long to make.
void expect_same_text(const std::string &actual, const std::string &expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a == actual.end() && e == expected.end())
        return;
    size_t at = size_t(a - actual.begin());
    size_t from = at < 20 ? 0 : at - 20;
    ADD_FAILURE() << "first difference at byte " << at << ": \"" << actual.substr(from, 40) << "\" where \""
                  << expected.substr(from, 40) << "\" was expected";
}

// Every digit count and sign, with each number's neighbours where its length changes.
TEST(PutDecimal, WritesEveryIntAsPrintfDoes)
{
    const int32_t values[] = {
        0,         1,       9,        10,       11,        99,        100,         101,
        999,       1000,    9999,     10000,    99999,     100000,    999999,      1000000,
        1234567,   9999999, 10000000, 99999999, 100000000, 999999999, 1000000000,  2000000009,
        INT32_MAX, -1,      -9,       -10,      -99,       -100,      -1000000000, INT32_MIN + 1,
        INT32_MIN};
    for (int32_t value : values) {
        char buffer[16];
        char *end = put_decimal(buffer, value);
        EXPECT_EQ(std::string(buffer, size_t(end - buffer)), std::to_string(value));
    }
}

TEST(FprintLine, WritesADirectiveAcrossTheBlockBoundary)
{
    // Some 2 MB of directives of every length from 8 to 14 bytes: many blocks end with
    // too little room for the next one, which must then go whole into the next block.
    std::string expected;
    for (int32_t line = 1; line < 2000000; line += 13)
        expected += "#line " + std::to_string(line) + "\n";
    expect_same_text(written([](Writer *w) {
                         for (int32_t line = 1; line < 2000000; line += 13)
                             fprint_line(w, line);
                     }),
                     expected);
}

}  // namespace

#include "display.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RowsCase {
    std::string name;
    int32_t digits;
    uint16_t width;
    uint32_t rows;
};

std::string repeat(const std::string &text, int count)
{
    std::string repeated;
    for (int k = 0; k < count; k++)
        repeated += text;
    return repeated;
}

TEST(StatusLineRows, WrapsAtTheTerminalWidth)
{
    const std::string a_umlaut = "\xC3\xA4", wide = "\xE3\x83\x90";  // ä; バ, two columns
    const RowsCase rows_cases[] = {
        {"WAITING...", 1, 80, 1},
        {std::string(100, 'x'), 2, 80, 2},  // 105 columns
        {std::string(75, 'x'), 2, 80, 1},   // exactly 80 columns: the line feed takes none
        {std::string(76, 'x'), 2, 80, 2},
        {std::string(155, 'x'), 2, 80, 2},  // 160 columns
        {std::string(156, 'x'), 2, 80, 3},
        {"", 1, 80, 1},
        {std::string(255, 'x'), 2, 1, 260},
        {std::string(100, 'x'), 2, 0, 1},  // a terminal that reports no width
        // By columns, not bytes.
        {repeat(a_umlaut, 75), 2, 80, 1},
        {repeat(a_umlaut, 76), 2, 80, 2},
        {repeat(wide, 38), 1, 80, 1},  // 4 + 76 columns
        {repeat(wide, 38), 2, 80, 2},
        // 160 columns, but the 38th wide character cannot start in the last column of the first row.
        {"x" + repeat(wide, 77) + "x", 1, 80, 3},
    };
    for (const RowsCase &c : rows_cases)
        EXPECT_EQ(status_line_rows(c.name.c_str(), c.digits, c.width), c.rows)
            << c.name << " + " << c.digits << " on " << c.width;
}

}  // namespace

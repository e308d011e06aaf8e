#include "display.h"

#include <gtest/gtest.h>

namespace {

struct RowsCase {
    size_t name_length;
    int32_t digits;
    uint16_t width;
    uint32_t rows;
};

const RowsCase rows_cases[] = {
    {10, 1, 80, 1},                    // "[0] WAITING..."
    {100, 2, 80, 2},                   // 105 columns
    {75, 2, 80, 1},                    // exactly 80 columns: the line feed takes none
    {76, 2, 80, 2},  {155, 2, 80, 2},  // 160 columns
    {156, 2, 80, 3}, {0, 1, 80, 1},   {255, 2, 1, 260}, {100, 2, 0, 1},  // a terminal that reports no width
};

TEST(StatusLineRows, WrapsAtTheTerminalWidth)
{
    for (const RowsCase &c : rows_cases)
        EXPECT_EQ(status_line_rows(c.name_length, c.digits, c.width), c.rows)
            << c.name_length << " + " << c.digits << " on " << c.width;
}

}  // namespace

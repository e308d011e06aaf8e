#include "columns.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GlyphCase {
    std::string text;
    size_t size;
    uint32_t columns;
};

TEST(NextGlyph, BytesAndColumnsOfOneCharacter)
{
    const GlyphCase cases[] = {
        {"a", 1, 1},
        {"\xC3\xA4", 2, 1},          // ä
        {"\xE2\x82\xAC", 3, 1},      // €
        {"\xE1\x84\x80", 3, 2},      // U+1100, the first Hangul Jamo
        {"\xE1\x85\xA0", 3, 1},      // U+1160, past them
        {"\xE3\x83\x90", 3, 2},      // バ
        {"\xEA\xB0\x80", 3, 2},      // 가
        {"\xEF\xBC\xA1", 3, 2},      // fullwidth A
        {"\xEF\xBD\xA1", 3, 1},      // U+FF61, halfwidth
        {"\xF0\x9F\x94\xA5", 4, 2},  // 🔥
        {"\xF0\x9F\x9A\x80", 4, 1},  // U+1F680, outside the wide emoji blocks
        {"\xF0\xA0\x80\x80", 4, 2},  // U+20000
        // Invalid: each byte alone, one column.
        {"\x80", 1, 1},
        {"\xC0\xAF", 1, 1},          // overlong
        {"\xE0\x80\xAF", 1, 1},      // overlong
        {"\xED\xA0\x80", 1, 1},      // a surrogate
        {"\xF4\x90\x80\x80", 1, 1},  // past U+10FFFF
        {"\xF5\x80\x80\x80", 1, 1},
        {"\xE3\x83", 1, 1},  // cut short
        {"\xE3\x83x", 1, 1},
        {"\xFF", 1, 1},
    };
    for (const GlyphCase &c : cases) {
        Glyph glyph = next_glyph(c.text.data(), c.text.size());
        EXPECT_EQ(glyph.size, c.size) << c.text;
        EXPECT_EQ(glyph.columns, c.columns) << c.text;
    }
}

struct RowsCase {
    std::string text;
    uint16_t width;
    uint32_t rows;
};

TEST(TextRows, WrapsByColumnsNotBytes)
{
    const std::string a_umlaut = "\xC3\xA4", wide = "\xE3\x83\x90";
    auto times = [](const std::string &text, int count) {
        std::string repeated;
        for (int k = 0; k < count; k++)
            repeated += text;
        return repeated;
    };
    const RowsCase cases[] = {
        {"", 80, 1},
        {std::string(80, 'x'), 80, 1},
        {std::string(81, 'x'), 80, 2},
        {times(a_umlaut, 80), 80, 1},  // 160 bytes, 80 columns
        {times(wide, 40), 80, 1},      // 80 columns
        {times(wide, 41), 80, 2},
        {"x" + times(wide, 40), 80, 2},  // the last wide character does not fit at column 80
        {std::string(79, 'x') + wide, 80, 2},
        {std::string(78, 'x') + wide, 80, 1},
        {"\xFF\xFE", 2, 1},
        {std::string(260, 'x'), 1, 260},
        {std::string(100, 'x'), 0, 1},  // a terminal that reports no width
    };
    for (const RowsCase &c : cases)
        EXPECT_EQ(text_rows(c.text.data(), c.text.size(), c.width), c.rows) << c.text << " on " << c.width;
}

}  // namespace

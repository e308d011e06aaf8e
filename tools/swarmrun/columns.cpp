#include "columns.h"

namespace {

// The East Asian wide ranges: Hangul Jamo, CJK, Hangul syllables, compatibility ideographs,
// vertical and fullwidth forms, the emoji blocks, and the supplementary ideographic planes.
struct Range {
    uint32_t first;
    uint32_t last;
};
constexpr Range wide_ranges[] = {
    {0x1100, 0x115F}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

uint32_t columns_of(uint32_t code_point)
{
    for (const Range &range : wide_ranges)
        if (code_point >= range.first && code_point <= range.last)
            return 2;
    return 1;
}

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

Glyph next_glyph(const char *text, size_t size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    unsigned char lead = bytes[0];
    // The sequence length and the range of the second byte that keeps it shortest and in
    // Unicode's range, by the lead byte.
    size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80)
        return {1, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, 1};
    }
    if (size < length || bytes[1] < low || bytes[1] > high)
        return {1, 1};
    uint32_t code_point = lead & (0x7F >> length);
    for (size_t k = 1; k < length; k++) {
        if (!is_continuation(bytes[k]))
            return {1, 1};
        code_point = code_point << 6 | (bytes[k] & 0x3F);
    }
    return {length, columns_of(code_point)};
}

uint32_t text_rows(const char *text, size_t size, uint16_t width)
{
    if (width == 0)
        return 1;
    uint32_t rows = 1;
    uint32_t column = 0;
    for (size_t at = 0; at < size;) {
        Glyph glyph = next_glyph(text + at, size - at);
        if (column > 0 && column + glyph.columns > width) {
            rows++;
            column = 0;
        }
        column += glyph.columns;
        at += glyph.size;
    }
    return rows;
}

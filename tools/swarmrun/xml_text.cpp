#include "xml_text.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char replacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The length of the valid UTF-8 sequence that starts at text, or 0 when it is invalid;
// *invalid then counts the bytes of its maximal invalid subpart, which one U+FFFD replaces.
size_t utf8_sequence(const uint8_t *text, size_t size, size_t *invalid)
{
    uint8_t lead = text[0];
    size_t length;
    uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        else if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        *invalid = 1;
        return 0;
    }
    for (size_t k = 1; k < length; k++) {
        bool fits = k == 1 ? text[k] >= low && text[k] <= high : text[k] >= 0x80 && text[k] <= 0xBF;
        if (k >= size || !fits) {
            *invalid = k;
            return 0;
        }
    }
    return length;
}

// The escape of an ASCII byte, or null when it goes out as it is.
const char *ascii_escape(char c, XmlPlace place)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    case '\r':
        return "&#13;";
    case '\t':
        return place == XmlPlace::attribute ? "&#9;" : nullptr;
    case '\n':
        return place == XmlPlace::attribute ? "&#10;" : nullptr;
    default:
        return static_cast<unsigned char>(c) < 0x20 ? replacement : nullptr;
    }
}

}  // namespace

void append_xml_escaped(TextBuffer &xml, const char *text, size_t size, XmlPlace place)
{
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(text);
    // Runs of bytes that need no change are copied whole.
    size_t kept = 0;
    for (size_t at = 0; at < size;) {
        const char *escape = nullptr;
        size_t length = 1;
        if (bytes[at] < 0x80) {
            escape = ascii_escape(text[at], place);
        } else {
            size_t invalid = 0;
            length = utf8_sequence(bytes + at, size - at, &invalid);
            if (length == 0) {
                escape = replacement;
                length = invalid;
            } else if (length == 3 && bytes[at] == 0xEF && bytes[at + 1] == 0xBF && bytes[at + 2] >= 0xBE) {
                escape = replacement;  // U+FFFE and U+FFFF are no XML characters
            }
        }
        if (escape) {
            append(xml, text + kept, at - kept);
            append(xml, escape, strlen(escape));
            kept = at + length;
        }
        at += length;
    }
    append(xml, text + kept, size - kept);
}

/*
 * Checks append_xml_escaped in two ways. A table gives the exact output of chosen inputs, both as
 * content and as an attribute value. Then random byte strings are escaped and read back with
 * decode, a strict UTF-8 decoder separate from the code under test; there the right output is not
 * known, only the rules that its characters must meet.
 */
#include "xml_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string escaped(const std::string &text, XmlPlace place)
{
    TextBuffer xml = {};
    append_xml_escaped(xml, text.data(), text.size(), place);
    // data may still be null when nothing was appended, so std::string then gets "" instead. It
    // copies the bytes, which lets the buffer be freed before returning.
    std::string result(xml.data ? xml.data : "", xml.size);
    free(xml.data);
    return result;
}

// Has to stay above escape_cases: objects in one file are initialised in the order of their
// definitions, and the table's strings are built from this one.
const std::string fffd = "\xEF\xBF\xBD";

struct EscapeCase {
    std::string text;
    std::string content;    // escaped between tags
    std::string attribute;  // escaped in an attribute value
};

// The NUL case passes its length, as the string would otherwise end at the NUL. The number of
// U+FFFD depends on how far a sequence fits: E0 80 80 fails at its second byte, so E0 is replaced
// alone and then each 80, three in all, while F0 9F 8E is a good start cut short and becomes one.
const EscapeCase escape_cases[] = {
    {"", "", ""},
    {"plain text", "plain text", "plain text"},
    {"a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d &quot;e&quot; &apos;f&apos;",
     "a &amp; b &lt; c &gt; d &quot;e&quot; &apos;f&apos;"},
    {"]]>", "]]&gt;", "]]&gt;"},
    {"<![CDATA[x]]>", "&lt;![CDATA[x]]&gt;", "&lt;![CDATA[x]]&gt;"},
    {"tab\tline\nreturn\r", "tab\tline\nreturn&#13;", "tab&#9;line&#10;return&#13;"},
    {std::string("nul\0byte", 8), "nul" + fffd + "byte", "nul" + fffd + "byte"},
    {"\x01\x08\x0B\x0C\x1B[31m\x1F", fffd + fffd + fffd + fffd + fffd + "[31m" + fffd,
     fffd + fffd + fffd + fffd + fffd + "[31m" + fffd},
    {"del \x7F stays", "del \x7F stays", "del \x7F stays"},
    // Valid UTF-8 of every length, up to the last code point.
    {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE\xF4\x8F\xBF\xBF",
     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE\xF4\x8F\xBF\xBF",
     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE\xF4\x8F\xBF\xBF"},
    {"U+FFFD \xEF\xBF\xBD and U+FFFC \xEF\xBF\xBC stay", "U+FFFD " + fffd + " and U+FFFC \xEF\xBF\xBC stay",
     "U+FFFD " + fffd + " and U+FFFC \xEF\xBF\xBC stay"},
    {"\xEF\xBF\xBE\xEF\xBF\xBF", fffd + fffd, fffd + fffd},  // U+FFFE, U+FFFF
    // Each maximal invalid subpart becomes one U+FFFD.
    {"a\x80z", "a" + fffd + "z", "a" + fffd + "z"},                              // lone continuation
    {"\xC0\xAF", fffd + fffd, fffd + fffd},                                      // overlong lead
    {"\xE0\x80\x80", fffd + fffd + fffd, fffd + fffd + fffd},                    // overlong three bytes
    {"\xED\xA0\x80", fffd + fffd + fffd, fffd + fffd + fffd},                    // surrogate
    {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, fffd + fffd + fffd + fffd},  // above U+10FFFF
    {"\xF5\xFF", fffd + fffd, fffd + fffd},
    {"\xE2\x82z", fffd + "z", fffd + "z"},  // truncated by an ASCII byte
    {"\xF0\x9F\x8E", fffd, fffd},           // truncated by the end
    {"\xE2\x82<", fffd + "&lt;", fffd + "&lt;"},
};

TEST(XmlEscape, ContentAndAttribute)
{
    for (const EscapeCase &c : escape_cases) {
        EXPECT_EQ(escaped(c.text, XmlPlace::content), c.content) << testing::PrintToString(c.text);
        EXPECT_EQ(escaped(c.text, XmlPlace::attribute), c.attribute) << testing::PrintToString(c.text);
    }
}

// Decodes one UTF-8 character of well-formed text; -1 when it is not well-formed.
long decode(const std::string &s, size_t &at)
{
    unsigned char lead = s[at];
    int length = lead < 0x80                    ? 1
                 : lead >= 0xC2 && lead <= 0xDF ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || at + length > s.size())
        return -1;
    // The shift leaves the payload bits of the lead byte: 0x0F for three bytes. E2 82 AC gives 2,
    // then 0x82, then 0x20AC.
    long code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; k++) {
        unsigned char next = s[at + k];
        if ((next & 0xC0) != 0x80)
            return -1;
        code = code << 6 | (next & 0x3F);
    }
    // Indexed by length: a smaller code is an overlong form. E0 80 80 would decode to 0, below
    // 0x800, and is refused.
    static const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    at += length;
    return code;
}

bool is_xml_char(long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Random byte strings, biased towards the bytes that matter, always come out as XML text.
TEST(XmlEscape, AnyBytesGiveWellFormedText)
{
    // Markup, white space, control characters and bytes at the edges of the UTF-8 ranges. Evenly
    // random bytes would seldom form sequences that are almost valid.
    const unsigned char interesting[] = {0x00, 0x09, 0x0A, 0x0D, 0x1B, '&',  '<',  '>',
                                         '"',  '\'', ']',  0x7F, 0x80, 0xBF, 0xC0, 0xC2,
                                         0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    // The fixed seed gives the same strings in every run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; round++) {
        std::string text;
        for (int k = random() % 40; k > 0; k--)
            text += random() % 2 ? char(interesting[random() % sizeof interesting]) : char(random() % 256);
        for (XmlPlace place : {XmlPlace::content, XmlPlace::attribute}) {
            std::string xml = escaped(text, place);
            for (size_t at = 0; at < xml.size();) {
                long c = decode(xml, at);
                // Also catches the -1 of decode, which leaves at where it was: the assertion ends
                // the test, so the loop cannot spin.
                ASSERT_TRUE(is_xml_char(c))
                    << testing::PrintToString(text) << " gave " << testing::PrintToString(xml);
                // '&' is not in this list, because the escapes themselves begin with it.
                ASSERT_TRUE(c != '<' && c != '>' && c != '"' && c != '\'' && c != '\r')
                    << testing::PrintToString(xml);
                if (place == XmlPlace::attribute) {
                    ASSERT_TRUE(c != '\n' && c != '\t') << testing::PrintToString(xml);
                }
            }
        }
    }
}

}  // namespace

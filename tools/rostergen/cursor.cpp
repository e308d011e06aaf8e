// The cursor moves over raw bytes; a newline starts a new line at column 1 and every
// other byte, a tab included, is one column. A line ends at a newline, or at a carriage
// return right before one. Nothing here allocates or reads past size.
#include "cursor.h"

#include <array>
#include <cassert>
#include <cstring>

namespace {

// Line markers can set any line number and a line can be as long as the text, so the
// counters wrap instead of overflowing.
int32_t plus_one(int32_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);
}

// Moves the cursor over n bytes that hold no newline: only the column changes.
void advance_in_line(Parser *p, int32_t n)
{
    p->location.column =
        static_cast<int32_t>(static_cast<uint32_t>(p->location.column) + static_cast<uint32_t>(n));
    p->offset += n;
}

unsigned char byte_at(const Parser *p, int32_t offset)
{
    return static_cast<unsigned char>(p->source->buffer[offset]);
}

void consume(Parser *p)
{
    if (byte_at(p, p->offset) == '\n') {
        p->location.line = plus_one(p->location.line);
        p->location.column = 1;
    } else {
        p->location.column = plus_one(p->location.column);
    }
    p->offset++;
}

// Byte classes, one bit each, so that a matcher tests a byte with a single table load.
// No class holds a newline, which lets a run move the cursor by columns alone.
enum : uint8_t {
    DIGIT = 1,
    IDENTIFIER = 2,   // letters, digits, '_'
    HUMAN_FIRST = 4,  // letters, '_', '-', ' '
    HUMAN = 8,        // HUMAN_FIRST and digits
    SPECIES = 16,     // identifier bytes, '-', ' ', '\'', '.', ':' and every byte from 0x80
};

constexpr std::array<uint8_t, 256> byte_classes = [] {
    std::array<uint8_t, 256> table{};
    auto add = [&](int c, uint8_t classes) { table[c] |= classes; };
    for (int c = 'A'; c <= 'Z'; c++) {
        add(c, IDENTIFIER | HUMAN_FIRST | HUMAN | SPECIES);
        add(c - 'A' + 'a', IDENTIFIER | HUMAN_FIRST | HUMAN | SPECIES);
    }
    for (int c = '0'; c <= '9'; c++)
        add(c, DIGIT | IDENTIFIER | HUMAN | SPECIES);
    add('_', IDENTIFIER | HUMAN_FIRST | HUMAN | SPECIES);
    add('-', HUMAN_FIRST | HUMAN | SPECIES);
    add(' ', HUMAN_FIRST | HUMAN | SPECIES);
    add('\'', SPECIES);
    add('.', SPECIES);
    add(':', SPECIES);
    for (int c = 0x80; c < 0x100; c++)
        add(c, SPECIES);
    return table;
}();

bool in_class(unsigned char c, uint8_t classes)
{
    return (byte_classes[c] & classes) != 0;
}

// Takes the longest run whose first byte is of class first and whose other bytes are of
// class rest; spaces may continue a run but the token, and what is consumed, ends after
// its last byte that is not a space.
template <uint8_t first, uint8_t rest> bool match_run(Parser *p, Token *t)
{
    *t = Token{p->source, p->location, p->offset, p->offset};
    const char *bytes = p->source->buffer;
    int32_t size = p->source->size;
    int32_t end = p->offset;
    if (end < size && in_class(static_cast<unsigned char>(bytes[end]), first)) {
        end++;
        while (end < size && in_class(static_cast<unsigned char>(bytes[end]), rest))
            end++;
    }
    // Trimmed afterwards rather than tracked per byte: most runs end in no space.
    while (end > p->offset && bytes[end - 1] == ' ')
        end--;
    if (end == p->offset)
        return false;
    t->end = end;
    advance_in_line(p, end - p->offset);
    return true;
}

}  // namespace

void advance_over(Parser *p, int32_t n)
{
    int32_t end = p->offset + n;
    while (p->offset < end)
        consume(p);
}

int32_t find_line_end(const Source *source, int32_t offset)
{
    // An empty text may have no buffer at all, and memchr must not be given a null one.
    const char *bytes = source->buffer;
    int32_t rest = source->size - offset;
    const void *newline = rest > 0 ? memchr(bytes + offset, '\n', static_cast<size_t>(rest)) : nullptr;
    if (!newline)
        return source->size;
    int32_t end = static_cast<int32_t>(static_cast<const char *>(newline) - bytes);
    return end > offset && bytes[end - 1] == '\r' ? end - 1 : end;
}

void skip_line(Parser *p)
{
    advance_in_line(p, find_line_end(p->source, p->offset) - p->offset);
    match_eol(p);
}

void skip_byte_order_mark(Parser *p)
{
    if (p->offset == 0 && p->source->size >= 3 && memcmp(p->source->buffer, "\xEF\xBB\xBF", 3) == 0)
        p->offset = 3;
}

bool match_identifier(Parser *p, Token *t)
{
    assert(p && t);
    return match_run<IDENTIFIER, IDENTIFIER>(p, t);
}

bool match_human_identifier(Parser *p, Token *t)
{
    assert(p && t);
    return match_run<HUMAN_FIRST, HUMAN>(p, t);
}

bool match_species_identifier(Parser *p, Token *t)
{
    assert(p && t);
    return match_run<SPECIES, SPECIES>(p, t);
}

bool match_int(Parser *p, int32_t *i)
{
    assert(p && i);
    // Wraps modulo 2^32 by design: "4294967297" reads as 1.
    uint32_t value = 0;
    int32_t end = p->offset;
    while (end < p->source->size && in_class(byte_at(p, end), DIGIT)) {
        value = value * 10u + (byte_at(p, end) - '0');
        end++;
    }
    *i = static_cast<int32_t>(value);
    if (end == p->offset)
        return false;
    advance_in_line(p, end - p->offset);
    return true;
}

void match_until_eol(Parser *p, Token *t)
{
    assert(p && t);
    skip_whitespace(p);
    *t = Token{p->source, p->location, p->offset, p->offset};
    const char *bytes = p->source->buffer;
    int32_t stop = find_line_end(p->source, p->offset);
    // The run starts after the blanks, so trimming from the line's end stops at its start.
    int32_t end = stop;
    while (end > t->begin && (bytes[end - 1] == ' ' || bytes[end - 1] == '\t'))
        end--;
    t->end = end;
    advance_in_line(p, stop - p->offset);
}

bool match_empty_line(Parser *p)
{
    // A line marker "# N ..." renumbers the line after it to N, as a C preprocessor's do.
    Parser q = *p;
    int32_t n;
    if (match_exact(&q, "# ") && match_int(&q, &n)) {
        Token rest;
        match_until_eol(&q, &rest);
        q.location.line = static_cast<int32_t>(static_cast<uint32_t>(n) - 1u);
        *p = q;
    }
    return match_eol(p);
}

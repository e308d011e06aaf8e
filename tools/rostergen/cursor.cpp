// The cursor moves over raw bytes; a newline starts a new line at column 1 and every
// other byte, a tab included, is one column. A line ends at a newline, or at a carriage
// return right before one. Nothing here allocates or reads past size.
#include "cursor.h"

#include <cstring>

namespace {

// Line markers can set any line number and a line can be as long as the text, so the
// counters wrap instead of overflowing.
int32_t plus_one(int32_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);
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

}  // namespace

void advance_over(Parser *p, int32_t n)
{
    int32_t end = p->offset + n;
    while (p->offset < end)
        consume(p);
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

bool match_empty_line(Parser *p)
{
    // A line marker "# N ..." renumbers the line after it to N, as a C preprocessor's do.
    // Few lines start with '#', so only those are tried as one.
    int32_t marker = word_end(p->source, p->offset, "# ");
    int32_t n;
    int32_t number = marker < 0 ? marker : number_end(p->source, marker, &n);
    if (number > marker) {
        Parser q = *p;
        advance_in_line(&q, number - p->offset);
        Token rest;
        match_until_eol(&q, &rest);
        q.location.line = static_cast<int32_t>(static_cast<uint32_t>(n) - 1u);
        *p = q;
    }
    return match_eol(p);
}

// The cursor moves over raw bytes; a newline starts a new line at column 1 and every
// other byte, a tab included, is one column. Nothing here allocates or reads past size.
#include "cursor.h"

#include <cassert>
#include <cstring>

namespace {

// Line markers can set any line number and a line can be as long as the text, so the
// counters wrap instead of overflowing.
int32_t plus_one(int32_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);
}

bool at_end(const Parser *p)
{
    return p->offset >= p->source->size;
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

void consume_to(Parser *p, int32_t offset)
{
    while (p->offset < offset)
        consume(p);
}

bool is_blank(unsigned char c)
{
    return c == ' ' || c == '\t';
}

bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool is_letter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool identifier_byte(unsigned char c, bool)
{
    return is_letter(c) || c == '_' || is_digit(c);
}

bool human_identifier_byte(unsigned char c, bool first)
{
    return is_letter(c) || c == '_' || c == '-' || c == ' ' || (is_digit(c) && !first);
}

bool species_identifier_byte(unsigned char c, bool)
{
    return is_letter(c) || c == '_' || is_digit(c) || c == '-' || c == ' ' || c == '\''
        || c == '.' || c == ':' || c >= 0x80;
}

// Takes the longest run of the class at the cursor; spaces may continue a run but the
// token, and what is consumed, ends after its last byte that is not a space.
bool match_run(Parser *p, Token *t, bool (*in_class)(unsigned char c, bool first))
{
    *t = Token{p->source, p->location, p->offset, p->offset};
    int32_t end = p->offset;
    for (int32_t i = p->offset; i < p->source->size && in_class(byte_at(p, i), i == p->offset); i++) {
        if (byte_at(p, i) != ' ')
            end = i + 1;
    }
    if (end == p->offset)
        return false;
    t->end = end;
    consume_to(p, end);
    return true;
}

} // namespace

bool peek_char(const Parser *p, char *c)
{
    assert(p && c);
    if (at_end(p))
        return false;
    *c = p->source->buffer[p->offset];
    return true;
}

void skip_whitespace(Parser *p)
{
    assert(p);
    while (!at_end(p) && is_blank(byte_at(p, p->offset)))
        consume(p);
}

bool match_exact(Parser *p, const char *s)
{
    assert(p && s);
    size_t n = strlen(s);
    if (static_cast<size_t>(p->source->size - p->offset) < n)
        return false;
    if (n > 0 && memcmp(p->source->buffer + p->offset, s, n) != 0)
        return false;
    consume_to(p, p->offset + static_cast<int32_t>(n));
    return true;
}

bool match_identifier(Parser *p, Token *t)
{
    assert(p && t);
    return match_run(p, t, identifier_byte);
}

bool match_human_identifier(Parser *p, Token *t)
{
    assert(p && t);
    return match_run(p, t, human_identifier_byte);
}

bool match_species_identifier(Parser *p, Token *t)
{
    assert(p && t);
    return match_run(p, t, species_identifier_byte);
}

bool match_int(Parser *p, int32_t *i)
{
    assert(p && i);
    // Wraps modulo 2^32 by design: "4294967297" reads as 1.
    uint32_t value = 0;
    int32_t end = p->offset;
    while (end < p->source->size && is_digit(byte_at(p, end))) {
        value = value * 10u + (byte_at(p, end) - '0');
        end++;
    }
    *i = static_cast<int32_t>(value);
    if (end == p->offset)
        return false;
    consume_to(p, end);
    return true;
}

bool match_eol(Parser *p)
{
    Parser q = *p;
    skip_whitespace(&q);
    if (at_end(&q) || byte_at(&q, q.offset) != '\n')
        return false;
    consume(&q);
    *p = q;
    return true;
}

void match_until_eol(Parser *p, Token *t)
{
    assert(p && t);
    skip_whitespace(p);
    *t = Token{p->source, p->location, p->offset, p->offset};
    while (!at_end(p) && byte_at(p, p->offset) != '\n') {
        bool blank = is_blank(byte_at(p, p->offset));
        consume(p);
        if (!blank)
            t->end = p->offset;
    }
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

// The text cursor shared by every stage of the compiler, and the matchers that advance it.
// A Parser is a small value: copy it to try a match, assign the copy back to commit.
#pragma once

#include <cstdint>

struct Source {
    const char *path;    // name shown in diagnostics, the banner and #line; null only for static text
    const char *buffer;  // not zero-terminated, never modified
    int32_t size;
};

struct Location {
    int32_t line;    // 1-based; 0:0 is "no position"
    int32_t column;  // 1-based; every byte, a tab included, is one column
};

// Where the last shown error's search for its source line stopped, so that the next
// error can search on from there instead of from the top (see diagnostics.cpp).
struct LineWalk {
    int32_t offset;   // the start of the line found; 0 until a search has passed a line
    int32_t line;     // the number the text gives that line
    int32_t highest;  // the highest number of the lines before it
};

struct Parser {
    const Source *source;
    Location location;  // position of the byte at offset
    int32_t offset;     // 0 <= offset <= source->size
    Location error_location;
    const char *error;  // recorded, not yet shown; static text
    bool had_error;     // set by the first shown error, never cleared
    LineWalk line_walk = {};
};

// Half-open byte range [begin, end) of a source. The absent token is all zeros.
struct Token {
    const Source *source;
    Location location;
    int32_t begin;
    int32_t end;
};

// A slice of the source text or of static text; owns nothing.
struct String {
    const char *data;  // null for the empty String made from an absent token
    int32_t length;
};

// The String of a string literal, whose length is known where it is written.
template <int32_t N> constexpr String literal(const char (&text)[N])
{
    return String{text, N - 1};
}

bool match_identifier(Parser *p, Token *t);
bool match_human_identifier(Parser *p, Token *t);
bool match_species_identifier(Parser *p, Token *t);
bool match_int(Parser *p, int32_t *i);
bool match_eol(Parser *p);
void match_until_eol(Parser *p, Token *t);
bool match_empty_line(Parser *p);

// Moves the cursor over the next n bytes, newlines among them counted.
void advance_over(Parser *p, int32_t n);

// The offset where the line at offset ends: its line end (see line_end_length) or the
// end of the text.
int32_t find_line_end(const Source *source, int32_t offset);

// Moves the cursor past the end of its line, to column 1 of the next; on the last line
// without a line end, to the end of the text.
void skip_line(Parser *p);

// Steps over a UTF-8 byte-order mark at the start of the text, which some editors write
// there. The column stays 1: columns count as in the text without it.
void skip_byte_order_mark(Parser *p);

// The four below run between nearly every two tokens of the text, so they are inline;
// none of them reads past size.

inline bool peek_char(const Parser *p, char *c)
{
    if (p->offset >= p->source->size)
        return false;
    *c = p->source->buffer[p->offset];
    return true;
}

// Blanks are never newlines, so skipping them moves the column alone (wrapping, as the
// counters do everywhere).
inline void skip_whitespace(Parser *p)
{
    const char *bytes = p->source->buffer;
    int32_t end = p->offset;
    while (end < p->source->size && (bytes[end] == ' ' || bytes[end] == '\t'))
        end++;
    p->location.column = static_cast<int32_t>(static_cast<uint32_t>(p->location.column) +
                                              static_cast<uint32_t>(end - p->offset));
    p->offset = end;
}

// The length of the line end at offset: 1 for a newline, 2 for a carriage return and a
// newline (as Windows editors and git's autocrlf write them), 0 for anything else. A
// carriage return alone is an ordinary byte.
inline int32_t line_end_length(const Source *source, int32_t offset)
{
    const char *bytes = source->buffer;
    if (offset < source->size && bytes[offset] == '\n')
        return 1;
    if (source->size - offset >= 2 && bytes[offset] == '\r' && bytes[offset + 1] == '\n')
        return 2;
    return 0;
}

// Blanks, then a line end; the cursor moves past the line end only when there is one.
inline bool match_eol(Parser *p)
{
    const char *bytes = p->source->buffer;
    int32_t i = p->offset;
    while (i < p->source->size && (bytes[i] == ' ' || bytes[i] == '\t'))
        i++;
    int32_t n = line_end_length(p->source, i);
    if (n == 0)
        return false;
    p->offset = i + n;
    p->location.line = static_cast<int32_t>(static_cast<uint32_t>(p->location.line) + 1u);
    p->location.column = 1;
    return true;
}

inline bool match_exact(Parser *p, const char *s)
{
    // The words matched are a few bytes long: comparing as we go beats strlen and memcmp.
    const char *at = p->source->buffer + p->offset;
    int32_t room = p->source->size - p->offset;
    int32_t n = 0;
    bool newline = false;
    for (; s[n] != '\0'; n++) {
        if (n == room || at[n] != s[n])
            return false;
        newline |= s[n] == '\n';
    }
    // The parser's words hold no newline, so the column alone moves.
    if (newline) {
        advance_over(p, n);
    } else {
        p->location.column =
            static_cast<int32_t>(static_cast<uint32_t>(p->location.column) + static_cast<uint32_t>(n));
        p->offset += n;
    }
    return true;
}

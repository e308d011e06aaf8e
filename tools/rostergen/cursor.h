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

bool match_identifier(Parser *p, Token *t);
bool match_human_identifier(Parser *p, Token *t);
bool match_species_identifier(Parser *p, Token *t);
bool match_int(Parser *p, int32_t *i);
bool match_eol(Parser *p);
void match_until_eol(Parser *p, Token *t);
bool match_empty_line(Parser *p);

// Moves the cursor over the next n bytes, newlines among them counted.
void advance_over(Parser *p, int32_t n);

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

// Blanks, then a newline; the cursor moves past the newline only when there is one.
inline bool match_eol(Parser *p)
{
    const char *bytes = p->source->buffer;
    int32_t i = p->offset;
    while (i < p->source->size && (bytes[i] == ' ' || bytes[i] == '\t'))
        i++;
    if (i == p->source->size || bytes[i] != '\n')
        return false;
    p->offset = i + 1;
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

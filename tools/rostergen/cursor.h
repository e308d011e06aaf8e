// The text cursor shared by every stage of the compiler, and the matchers that advance it.
// A Parser is a small value: copy it to try a match, assign the copy back to commit.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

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

bool match_empty_line(Parser *p);

// Moves the cursor over the next n bytes, newlines among them counted.
void advance_over(Parser *p, int32_t n);

// Moves the cursor past the end of its line, to column 1 of the next; on the last line
// without a line end, to the end of the text.
void skip_line(Parser *p);

// Steps over a UTF-8 byte-order mark at the start of the text, which some editors write
// there. The column stays 1: columns count as in the text without it.
void skip_byte_order_mark(Parser *p);

// The scanners and matchers below run for nearly every token of the text, so they are
// inline; none of them reads past size.

// Scanners work on offsets alone. The line parsers of the commonest lines scan a whole
// line with them and move the cursor once, at the end: a trial Parser updated field by
// field and then copied back whole makes the processor wait, as the copy reads in wide
// pieces what was just written in narrow ones.

// Byte classes, one bit each, so that a scanner tests a byte with a single table load.
// No class holds a newline, which lets a run move the cursor by columns alone.
enum ByteClass : uint8_t {
    DIGIT = 1,
    IDENTIFIER = 2,   // letters, digits, '_'
    HUMAN_FIRST = 4,  // letters, '_', '-', ' '
    HUMAN = 8,        // HUMAN_FIRST and digits
    SPECIES = 16,     // identifier bytes, '-', ' ', '\'', '.', ':' and every byte from 0x80
};

inline constexpr std::array<uint8_t, 256> byte_classes = [] {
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

inline bool in_class(char c, uint8_t classes)
{
    return (byte_classes[static_cast<unsigned char>(c)] & classes) != 0;
}

// The end of the longest run from offset whose first byte is of class first and whose
// other bytes are of class rest; spaces may continue a run, but it ends after its last
// byte that is not a space. offset itself when no run starts there.
template <uint8_t first, uint8_t rest> int32_t run_end(const Source *source, int32_t offset)
{
    const char *bytes = source->buffer;
    int32_t size = source->size;
    int32_t end = offset;
    if (end < size && in_class(bytes[end], first)) {
        end++;
        while (end < size && in_class(bytes[end], rest))
            end++;
    }
    // Trimmed afterwards rather than tracked per byte: most runs end in no space.
    while (end > offset && bytes[end - 1] == ' ')
        end--;
    return end;
}

// The end of the blanks (spaces and tabs) from offset.
inline int32_t blanks_end(const Source *source, int32_t offset)
{
    const char *bytes = source->buffer;
    while (offset < source->size && (bytes[offset] == ' ' || bytes[offset] == '\t'))
        offset++;
    return offset;
}

// The offset where the line at offset ends: its line end (see line_end_length) or the
// end of the text.
inline int32_t find_line_end(const Source *source, int32_t offset)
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

// Whether the byte at offset is c.
inline bool byte_is(const Source *source, int32_t offset, char c)
{
    return offset < source->size && source->buffer[offset] == c;
}

// The end of the decimal digits from offset, with their value in *value (0 when there are
// none). Wraps modulo 2^32 by design: "4294967297" reads as 1.
inline int32_t number_end(const Source *source, int32_t offset, int32_t *value)
{
    const char *bytes = source->buffer;
    uint32_t number = 0;
    while (offset < source->size && in_class(bytes[offset], DIGIT)) {
        number = number * 10u + static_cast<uint32_t>(bytes[offset] - '0');
        offset++;
    }
    *value = static_cast<int32_t>(number);
    return offset;
}

// The end of the word s at offset, or -1 when the text there is not s.
inline int32_t word_end(const Source *source, int32_t offset, const char *s)
{
    // The words matched are a few bytes long: comparing as we go beats strlen and memcmp.
    const char *at = source->buffer + offset;
    int32_t room = source->size - offset;
    int32_t n = 0;
    for (; s[n] != '\0'; n++) {
        if (n == room || at[n] != s[n])
            return -1;
    }
    return offset + n;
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

// The location n bytes further along a line. Line markers can set any line number and a
// line can be as long as the text, so the counters wrap instead of overflowing.
inline Location moved(Location at, int32_t n)
{
    return Location{at.line,
                    static_cast<int32_t>(static_cast<uint32_t>(at.column) + static_cast<uint32_t>(n))};
}

// The location at the start of the line after at's.
inline Location next_line(Location at)
{
    return Location{static_cast<int32_t>(static_cast<uint32_t>(at.line) + 1u), 1};
}

// Matchers move the cursor over what they match.

// Moves the cursor over n bytes that hold no newline: only the column changes.
inline void advance_in_line(Parser *p, int32_t n)
{
    p->location = moved(p->location, n);
    p->offset += n;
}

// Takes the run that run_end finds; the token and what is consumed end where it ends.
template <uint8_t first, uint8_t rest> bool match_run(Parser *p, Token *t)
{
    int32_t begin = p->offset;
    int32_t end = run_end<first, rest>(p->source, begin);
    *t = Token{p->source, p->location, begin, end};
    if (end == begin)
        return false;
    advance_in_line(p, end - begin);
    return true;
}

inline bool match_identifier(Parser *p, Token *t)
{
    return match_run<IDENTIFIER, IDENTIFIER>(p, t);
}

inline bool match_human_identifier(Parser *p, Token *t)
{
    return match_run<HUMAN_FIRST, HUMAN>(p, t);
}

inline bool match_species_identifier(Parser *p, Token *t)
{
    return match_run<SPECIES, SPECIES>(p, t);
}

// An unsigned decimal number (see number_end).
inline bool match_int(Parser *p, int32_t *i)
{
    int32_t end = number_end(p->source, p->offset, i);
    if (end == p->offset)
        return false;
    advance_in_line(p, end - p->offset);
    return true;
}

inline bool peek_char(const Parser *p, char *c)
{
    if (p->offset >= p->source->size)
        return false;
    *c = p->source->buffer[p->offset];
    return true;
}

// Blanks are never newlines, so skipping them moves the column alone.
inline void skip_whitespace(Parser *p)
{
    advance_in_line(p, blanks_end(p->source, p->offset) - p->offset);
}

// Blanks, then a line end; the cursor moves past the line end only when there is one.
inline bool match_eol(Parser *p)
{
    int32_t end = blanks_end(p->source, p->offset);
    int32_t n = line_end_length(p->source, end);
    if (n == 0)
        return false;
    p->offset = end + n;
    p->location = next_line(p->location);
    return true;
}

// The rest of the line after the blanks, blanks at its end left out of the token; the
// cursor stops at the line end.
inline void match_until_eol(Parser *p, Token *t)
{
    skip_whitespace(p);
    const char *bytes = p->source->buffer;
    int32_t begin = p->offset;
    int32_t stop = find_line_end(p->source, begin);
    // The run starts after the blanks, so trimming from the line's end stops at its start.
    int32_t end = stop;
    while (end > begin && (bytes[end - 1] == ' ' || bytes[end - 1] == '\t'))
        end--;
    *t = Token{p->source, p->location, begin, end};
    advance_in_line(p, stop - begin);
}

inline bool match_exact(Parser *p, const char *s)
{
    int32_t end = word_end(p->source, p->offset, s);
    if (end < 0)
        return false;
    // The parser's words hold no newline, so the column alone moves; a word with one is
    // counted byte by byte.
    bool newline = false;
    for (const char *c = s; *c != '\0'; c++)
        newline |= *c == '\n';
    if (newline)
        advance_over(p, end - p->offset);
    else
        advance_in_line(p, end - p->offset);
    return true;
}

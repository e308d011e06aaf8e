// Each line parser moves the cursor only when the whole line, newline included, was read:
// the section header's works on a copy of the cursor, the others scan by offsets (see
// cursor.h). "Not this kind of line" records nothing; a malformed line of this kind
// records a message where the expected element should start.
#include "line_parsers.h"

#include <cassert>

#include "diagnostics.h"

const Source nature_source = {nullptr, "Nature", 6};

namespace {

int32_t length(Token t)
{
    return t.end - t.begin;
}

// Ends a line the cursor's line parser has scanned up to end: there, after blanks, the
// line must end, and the cursor moves to the next line; anywhere else message is recorded
// where the line end should be.
bool end_line(Parser *p, int32_t end, const char *message)
{
    end = blanks_end(p->source, end);
    int32_t n = line_end_length(p->source, end);
    if (n == 0)
        return record_error(p, message, moved(p->location, end - p->offset));
    p->offset = end + n;
    p->location = next_line(p->location);
    return true;
}

// "<value> Nature": the key is the fixed word, located where the line starts. A line that
// has the word but more after it records why and reads as no Nature line. One of these
// comes with nearly every member, so the line is scanned as parse_attribute scans.
bool parse_nature(Parser *p, Token *key, Token *value)
{
    const Source *source = p->source;
    int32_t begin = p->offset;
    int32_t value_end = run_end<IDENTIFIER, IDENTIFIER>(source, begin);
    *value = Token{source, p->location, begin, value_end};
    if (value_end == begin)
        return false;
    int32_t word = word_end(source, blanks_end(source, value_end), "Nature");
    if (word < 0)
        return false;
    Location at = p->location;
    if (!end_line(p, word, "unexpected character in nature"))
        return false;
    *key = Token{&nature_source, at, 0, nature_source.size};
    return true;
}

}  // namespace

bool parse_section(Parser *p, Token *section)
{
    assert(p && section);
    Parser q = *p;
    if (!match_exact(&q, "==="))
        return false;
    skip_whitespace(&q);
    if (!match_identifier(&q, section))
        return record_error(p, "expected identifier", q.location);
    skip_whitespace(&q);
    if (!match_exact(&q, "==="))
        return record_error(p, "expected '==='", q.location);
    skip_whitespace(&q);
    if (!match_eol(&q))
        return record_error(p, "unexpected character in section", q.location);
    *p = q;
    return true;
}

bool parse_attribute(Parser *p, Token *key, Token *value)
{
    assert(p && key && value);

    // "Key: value" is nearly every line, and its ':' never appears in a bare Nature line,
    // so it is read first and the Nature form is tried only on lines without it. The line
    // is scanned by offsets and the cursor moved once, when it has been read whole.
    const Source *source = p->source;
    int32_t begin = p->offset;
    int32_t key_end = run_end<HUMAN_FIRST, HUMAN>(source, begin);
    *key = Token{source, p->location, begin, key_end};
    bool has_key = key_end > begin;
    int32_t colon = blanks_end(source, key_end);
    if (has_key && byte_is(source, colon, ':')) {
        int32_t value_begin = blanks_end(source, colon + 1);
        int32_t stop = find_line_end(source, value_begin);
        int32_t value_end = stop;
        while (value_end > value_begin &&
               (source->buffer[value_end - 1] == ' ' || source->buffer[value_end - 1] == '\t'))
            value_end--;
        *value = Token{source, moved(p->location, value_begin - begin), value_begin, value_end};
        return end_line(p, stop, "unexpected character in attribute");
    }
    if (parse_nature(p, key, value))
        return true;
    // When even a key is missing, the Nature form's reason, if any, stands.
    if (!has_key)
        return false;
    return record_error(p, "expected ':' or 'Nature'", moved(p->location, colon - begin));
}

bool parse_critter_header(Parser *p, Token *nickname, Token *species, Token *gender, Token *item)
{
    assert(p && nickname && species && gender && item);
    // One of these heads every member: scanned by offsets, as parse_attribute scans.
    const Source *source = p->source;
    int32_t begin = p->offset;
    auto location = [&](int32_t offset) { return moved(p->location, offset - begin); };
    auto token = [&](int32_t from, int32_t to) { return Token{source, location(from), from, to}; };

    int32_t at = run_end<SPECIES, SPECIES>(source, begin);
    if (at == begin)
        return false;
    Token first = token(begin, at);
    *nickname = *species = *gender = *item = Token{};

    // "(" run ")", the run as scan finds it: its token, with at past the ')'; false, with
    // the error recorded, when the group is malformed.
    auto group = [&](int32_t (*scan)(const Source *, int32_t), const char *missing_run, Token *t) {
        int32_t run_begin = at + 1;
        at = scan(source, run_begin);
        if (at == run_begin)
            return record_error(p, missing_run, location(at));
        *t = token(run_begin, at);
        if (!byte_is(source, at, ')'))
            return record_error(p, "expected ')'", location(at));
        at++;
        return true;
    };

    at = blanks_end(source, at);
    if (byte_is(source, at, '(')) {
        Token second, third;
        if (!group(run_end<SPECIES, SPECIES>, "expected species or gender", &second))
            return false;
        at = blanks_end(source, at);
        if (byte_is(source, at, '(')) {
            if (!group(run_end<HUMAN_FIRST, HUMAN>, "expected gender", &third))
                return false;
            *nickname = first;
            *species = second;
            *gender = third;
        } else if (length(second) == 1) {
            // A one-byte group is a gender mark, whatever the byte.
            *species = first;
            *gender = second;
        } else {
            *nickname = first;
            *species = second;
        }
    } else {
        *species = first;
    }

    at = blanks_end(source, at);
    if (byte_is(source, at, '@')) {
        int32_t item_begin = blanks_end(source, at + 1);
        at = run_end<HUMAN_FIRST, HUMAN>(source, item_begin);
        *item = token(item_begin, at);
        if (at == item_begin)
            return record_error(p, "expected item", location(at));
    }
    return end_line(p, at, "unexpected character in Critter header");
}

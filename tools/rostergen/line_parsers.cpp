// Each line parser works on a copy of the cursor and commits it only when the whole
// line, newline included, was read. "Not this kind of line" records nothing; a
// malformed line of this kind records a message where the expected element should start.
#include "line_parsers.h"

#include <cassert>

#include "diagnostics.h"

const Source nature_source = {nullptr, "Nature", 6};

namespace {

int32_t length(Token t)
{
    return t.end - t.begin;
}

// "<value> Nature": the key is the fixed word, located where the line starts. A line that
// has the word but more after it records why and reads as no Nature line.
bool parse_nature(Parser *p, Token *key, Token *value)
{
    Parser q = *p;
    if (!match_identifier(&q, value))
        return false;
    skip_whitespace(&q);
    if (!match_exact(&q, "Nature"))
        return false;
    skip_whitespace(&q);
    if (!match_eol(&q))
        return record_error(p, "unexpected character in nature", q.location);
    *key = Token{&nature_source, value->location, 0, nature_source.size};
    *p = q;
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
    // so it is read first and the Nature form is tried only on lines without it.
    Parser q = *p;
    bool has_key = match_human_identifier(&q, key);
    if (has_key) {
        skip_whitespace(&q);
        if (match_exact(&q, ":")) {
            skip_whitespace(&q);
            match_until_eol(&q, value);
            if (!match_eol(&q))
                return record_error(p, "unexpected character in attribute", q.location);
            *p = q;
            return true;
        }
    }
    if (parse_nature(p, key, value))
        return true;
    // When even a key is missing, the Nature form's reason, if any, stands.
    if (!has_key)
        return false;
    return record_error(p, "expected ':' or 'Nature'", q.location);
}

bool parse_critter_header(Parser *p, Token *nickname, Token *species, Token *gender, Token *item)
{
    assert(p && nickname && species && gender && item);
    Parser q = *p;
    Token first, second, third;
    if (!match_species_identifier(&q, &first))
        return false;
    *nickname = *species = *gender = *item = Token{};

    skip_whitespace(&q);
    if (match_exact(&q, "(")) {
        if (!match_species_identifier(&q, &second))
            return record_error(p, "expected species or gender", q.location);
        if (!match_exact(&q, ")"))
            return record_error(p, "expected ')'", q.location);
        skip_whitespace(&q);
        if (match_exact(&q, "(")) {
            if (!match_human_identifier(&q, &third))
                return record_error(p, "expected gender", q.location);
            if (!match_exact(&q, ")"))
                return record_error(p, "expected ')'", q.location);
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

    skip_whitespace(&q);
    if (match_exact(&q, "@")) {
        skip_whitespace(&q);
        if (!match_human_identifier(&q, item))
            return record_error(p, "expected item", q.location);
    }
    skip_whitespace(&q);
    if (!match_eol(&q))
        return record_error(p, "unexpected character in Critter header", q.location);
    *p = q;
    return true;
}

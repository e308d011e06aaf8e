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

} // namespace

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

    // "<value> Nature": the key is the fixed word, located where the line starts.
    Parser q = *p;
    if (match_identifier(&q, value)) {
        skip_whitespace(&q);
        if (match_exact(&q, "Nature")) {
            skip_whitespace(&q);
            if (match_eol(&q)) {
                *key = Token{&nature_source, value->location, 0, nature_source.size};
                *p = q;
                return true;
            }
            record_error(p, "unexpected character in nature", q.location);
        }
    }

    // "Key: value"; when it does not even start, the bare Nature form's reason stands.
    q = *p;
    if (!match_human_identifier(&q, key))
        return false;
    skip_whitespace(&q);
    if (!match_exact(&q, ":"))
        return record_error(p, "expected ':' or 'Nature'", q.location);
    skip_whitespace(&q);
    match_until_eol(&q, value);
    if (!match_eol(&q))
        return record_error(p, "unexpected character in attribute", q.location);
    *p = q;
    return true;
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

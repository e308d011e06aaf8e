// Lists and stat spreads are read by a private parser whose text ends where the value
// ends, so the matchers see the value's end as the end of input and the caller's cursor
// never moves.
#include "converters.h"

#include <cassert>
#include <cstring>

#include "diagnostics.h"
#include "records.h"

namespace {

struct SubParser {
    Source source;
    Parser parser;
};

// The sub-parser's Parser points at its own Source, so it is set up in place.
void start_sub_parser(SubParser *sub, Token t)
{
    assert(t.source);
    sub->source = *t.source;
    sub->source.size = t.end;
    sub->parser = Parser{&sub->source, t.location, t.begin, {0, 0}, nullptr, false};
}

bool at_end(const Parser *p)
{
    char c;
    return !peek_char(p, &c);
}

// Indexed by Stat. Every name but "HP" has three bytes, so a name is told apart by its
// length and then its bytes, with no call per candidate.
const char *const stat_names[] = {"HP", "Atk", "Def", "SpA", "SpD", "Spe"};

// The Stat a name stands for, or NUM_STATS when it is none.
int stat_of(String name)
{
    const char *s = name.data;
    if (name.length == 2)
        return s[0] == 'H' && s[1] == 'P' ? STAT_HP : NUM_STATS;
    if (name.length != 3)
        return NUM_STATS;
    int stat = STAT_ATK;
    while (stat < NUM_STATS &&
           !(s[0] == stat_names[stat][0] && s[1] == stat_names[stat][1] && s[2] == stat_names[stat][2]))
        stat++;
    return stat;
}

const char expected_stat[] = "expected 'HP', 'Atk', 'Def', 'SpA', 'SpD', or 'Spe'";

}  // namespace

String token_string(Token t)
{
    if (t.source == nullptr)
        return String{nullptr, 0};
    return String{t.source->buffer + t.begin, t.end - t.begin};
}

bool is_literal_token(Token t, const char *keyword)
{
    // Compared as we go: a keyword is a few bytes, and most tokens differ at the first.
    String s = token_string(t);
    for (int32_t i = 0; i < s.length; i++) {
        if (keyword[i] == '\0' || keyword[i] != s.data[i])
            return false;
    }
    return keyword[s.length] == '\0';
}

bool token_human_identifiers(Parser *p, Token t, String *out, int32_t *out_n, int32_t max)
{
    assert(p && out && out_n);
    SubParser sub;
    start_sub_parser(&sub, t);
    Parser *q = &sub.parser;
    // Reading stops once max names are stored and a "/" follows: the rest is ignored.
    int32_t n = 0;
    while (n < max) {
        skip_whitespace(q);
        Token id;
        if (!match_human_identifier(q, &id))
            return record_error(p, "expected identifier", q->location);
        out[n++] = token_string(id);
        skip_whitespace(q);
        if (at_end(q))
            break;
        if (!match_exact(q, "/"))
            return record_error(p, "expected '/' or newline", q->location);
    }
    *out_n = n;
    return true;
}

bool token_bool(Parser *p, Token t, bool *out)
{
    assert(p && out);
    if (is_literal_token(t, "Yes"))
        *out = true;
    else if (is_literal_token(t, "No"))
        *out = false;
    else
        return record_error(p, "invalid boolean", t.location);
    return true;
}

bool token_stats(Parser *p, Token t, int32_t stats[6], bool require_all)
{
    assert(p && stats);
    SubParser sub;
    start_sub_parser(&sub, t);
    Parser *q = &sub.parser;
    unsigned seen = 0;  // one bit per stat index
    for (;;) {
        skip_whitespace(q);
        int32_t value;
        if (!match_int(q, &value))
            return record_error(p, "expected integer", q->location);
        skip_whitespace(q);
        Location name_at = q->location;
        Token name;
        if (!match_identifier(q, &name))
            return record_error(p, expected_stat, name_at);
        int stat = stat_of(token_string(name));
        if (stat == NUM_STATS)
            return record_error(p, expected_stat, name_at);
        stats[stat] = value;
        seen |= 1u << stat;
        skip_whitespace(q);
        if (at_end(q)) {
            if (require_all && seen != 0x3fu)
                return record_error(p, "expected all of 'HP', 'Atk', 'Def', 'SpA', 'SpD', and 'Spe'",
                                    q->location);
            return true;
        }
        if (!match_exact(q, "/"))
            return record_error(p, "expected '/' or newline", q->location);
    }
}

bool token_gender(Parser *p, Token t, int32_t *out)
{
    assert(p && out);
    if (t.end == t.begin)
        *out = 0;
    else if (is_literal_token(t, "M") || is_literal_token(t, "Male"))
        *out = 1;
    else if (is_literal_token(t, "F") || is_literal_token(t, "Female"))
        *out = 2;
    else
        return record_error(p, "invalid gender", t.location);
    return true;
}

// Lists and stat spreads are scanned within a text that ends where the value ends, so the
// scanners see the value's end as the end of input, and the caller's cursor never moves.
// A value lies on one line, so a position in it is its column's distance from the start.
#include "converters.h"

#include <cassert>
#include <cstring>

#include "diagnostics.h"
#include "records.h"

namespace {

// The source cut off where the value t ends; offsets stay those of the source.
Source value_text(Token t)
{
    assert(t.source);
    Source text = *t.source;
    text.size = t.end;
    return text;
}

// The location of offset within the value t.
Location location_in(Token t, int32_t offset)
{
    return moved(t.location, offset - t.begin);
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
    Source text = value_text(t);
    int32_t at = t.begin;
    // Reading stops once max names are stored and a "/" follows: the rest is ignored.
    int32_t n = 0;
    while (n < max) {
        at = blanks_end(&text, at);
        int32_t end = run_end<HUMAN_FIRST, HUMAN>(&text, at);
        if (end == at)
            return record_error(p, "expected identifier", location_in(t, at));
        out[n++] = String{text.buffer + at, end - at};
        at = blanks_end(&text, end);
        if (at == text.size)
            break;
        if (text.buffer[at] != '/')
            return record_error(p, "expected '/' or newline", location_in(t, at));
        at++;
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
    Source text = value_text(t);
    int32_t at = t.begin;
    unsigned seen = 0;  // one bit per stat index
    for (;;) {
        at = blanks_end(&text, at);
        int32_t value;
        int32_t number = number_end(&text, at, &value);
        if (number == at)
            return record_error(p, "expected integer", location_in(t, at));
        int32_t name = blanks_end(&text, number);
        int32_t name_end = run_end<IDENTIFIER, IDENTIFIER>(&text, name);
        int stat = stat_of(String{text.buffer + name, name_end - name});
        if (stat == NUM_STATS)
            return record_error(p, expected_stat, location_in(t, name));
        stats[stat] = value;
        seen |= 1u << stat;
        at = blanks_end(&text, name_end);
        if (at == text.size) {
            if (require_all && seen != 0x3fu)
                return record_error(p, "expected all of 'HP', 'Atk', 'Def', 'SpA', 'SpD', and 'Spe'",
                                    location_in(t, at));
            return true;
        }
        if (text.buffer[at] != '/')
            return record_error(p, "expected '/' or newline", location_in(t, at));
        at++;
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

// Converters from an attribute value token to a typed value. On failure they record
// a message and position in the caller's Parser and never move its cursor.
#pragma once

#include "cursor.h"

// The bytes a token covers; the absent token gives the empty String with no data.
inline String token_string(Token t)
{
    if (t.source == nullptr)
        return String{nullptr, 0};
    return String{t.source->buffer + t.begin, t.end - t.begin};
}

bool is_literal_token(Token t, const char *keyword);
bool token_human_identifiers(Parser *p, Token t, String *out, int32_t *out_n, int32_t max);
bool token_bool(Parser *p, Token t, bool *out);
bool token_stats(Parser *p, Token t, int32_t stats[6], bool require_all);
bool token_gender(Parser *p, Token t, int32_t *out);

#include "token_integer.h"

#include <cassert>

static bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

static bool fail(Parser *p, const char *message, Token value)
{
    p->error = message;
    p->error_location = value.location;
    return false;
}

bool token_integer(Parser *p, Token value, int32_t *out)
{
    assert(p && out);
    // The buffer is not zero-terminated, so the value's end bounds every read.
    const char *bytes = value.source ? value.source->buffer : nullptr;
    int32_t at = value.begin;
    while (at < value.end && is_space(bytes[at]))
        at++;
    bool negative = false;
    if (at < value.end && (bytes[at] == '+' || bytes[at] == '-')) {
        negative = bytes[at] == '-';
        at++;
    }
    // Saturating just past the 32-bit range keeps the sum exact enough to judge it.
    constexpr int64_t saturated = int64_t{1} << 32;
    int64_t magnitude = 0;
    int32_t digits = at;
    while (at < value.end && bytes[at] >= '0' && bytes[at] <= '9') {
        magnitude = magnitude * 10 + (bytes[at] - '0');
        if (magnitude > saturated)
            magnitude = saturated;
        at++;
    }
    if (at == digits)
        at = value.begin;  // no digits: nothing was read
    if (at != value.end)
        return fail(p, "invalid integer", value);
    int64_t number = negative ? -magnitude : magnitude;
    if (number < INT32_MIN || number > INT32_MAX)
        return fail(p, "integer too large", value);
    *out = static_cast<int32_t>(number);
    return true;
}

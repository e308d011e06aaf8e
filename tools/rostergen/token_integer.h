// The integer rule shared by the level pragma and the integer attributes.
#pragma once

#include "cursor.h"

// Reads the value's bytes, and only those, as a signed decimal number: leading white
// space, an optional sign, digits. An empty value is 0. On failure records "invalid
// integer" (the reading stops before the value's end) or "integer too large" (outside
// 32 bits) at the value's first byte, and leaves *out untouched.
bool token_integer(Parser *p, Token value, int32_t *out);

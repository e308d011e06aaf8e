// Showing a recorded parse error as its three lines on standard error.
#pragma once

#include "cursor.h"

// Records an error in the caller's parser for it to show: a static message and the position
// it is about. Returns false, so a failing function can end with `return record_error(...)`.
bool record_error(Parser *p, const char *message, Location at);

void show_parse_error(Parser *p);

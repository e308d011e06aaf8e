// Showing a recorded parse error as its three lines on standard error.
#pragma once

#include "cursor.h"

void show_parse_error(Parser *p);

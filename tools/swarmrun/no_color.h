// NO_COLOR: text without its colour, that is without SGR sequences (ESC [ parameters m).
// Other control sequences, such as the cursor movements of the live display, stay.
#pragma once

#include <cstddef>

#include "buffers.h"

// True when NO_COLOR is set and not empty (value null when it is absent).
bool choose_no_color(const char *value);

// Appends text with every complete SGR sequence left out.
void append_without_sgr(TextBuffer &out, const char *text, size_t size);

// NO_COLOR: text without its colour, that is without SGR sequences (ESC [ parameters m).
// Other control sequences, such as the cursor movements of the live display, stay.
#pragma once

#include <cstddef>

// True when NO_COLOR is set and not empty (value null when it is absent).
bool choose_no_color(const char *value);

// Removes every complete SGR sequence from text, in place, until none is left: one that removing
// another makes, as in "\e[\e[0m31m", goes too. Returns the size left.
size_t remove_sgr(char *text, size_t size);

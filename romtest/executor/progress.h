#pragma once

// What the executor reads of a test ROM's progress in its debug output. A result
// line (":P", ":F", ":K", ":T", ":U" or ":A") shows that the ROM is still moving,
// and the exit marker that the ROM's exit code sends before it parks makes its halt
// loop the end of the run. The marker is the text "exit" sent at debug level 7,
// which the library passes on as level 0: no log filter ever shows it.

#include <cstdarg>

struct Progress {
    bool result_seen = false;  // since the caller last cleared it
    bool exit_marked = false;
};

// Notes one message of the ROM's debug output, as the library logs it.
void note_debug_message(Progress &progress, int level, const char *format, va_list args);

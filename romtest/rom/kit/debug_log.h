#ifndef DEBUG_LOG_H
#define DEBUG_LOG_H

/* One line of output through the emulator's debug registers; the executor prints
   it as "GBA Debug: <line>". Formats: %d %x %s, with an optional zero flag and
   width (%07x); a line longer than 255 bytes is cut. */
void debug_log(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif

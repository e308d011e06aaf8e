#ifndef DEBUG_LOG_H
#define DEBUG_LOG_H

/* One line of output through the emulator's debug registers; the executor prints
   it as "GBA Debug: <line>". Formats: %d %u %x %s, with an optional zero flag and
   width (%07x); a line longer than 255 bytes is cut. */
void debug_log(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* The same at debug level 7, which no log filter shows: a marker that tells the executor
   how the run goes, never part of the output. */
void debug_mark(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif

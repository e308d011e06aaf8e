// swarmrun's standard streams: descriptors 0 to 2 are open before swarmrun opens anything, and
// standard output that could not be written ends the run instead of passing for success.
#pragma once

// At start, before anything else: a closed descriptor 0 or 2 gets /dev/null, so that no file
// swarmrun opens takes its place; a closed descriptor 1 is reported as lost output before
// anything starts.
void open_standard_streams();

// When a write to standard output has failed since the start, ends the run early with the
// one line "swarmrun: cannot write standard output: <reason>" on standard error. Called right
// after each step that writes to standard output, while errno still holds the write's reason.
void check_output();

// Flushes standard output, then checks it.
void flush_output();

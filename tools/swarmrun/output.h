// swarmrun's standard streams: descriptors 0 to 2 are open before swarmrun opens anything,
// standard output never holds an interrupt up however slowly it is read, and standard output that
// could not be written ends the run instead of passing for success.
#pragma once

#include "signals.h"

// At start, before anything else: a closed descriptor 0 or 2 gets /dev/null, so that no file
// swarmrun opens takes its place; a closed descriptor 1 is reported as lost output before
// anything starts.
void open_standard_streams();

// Before anything is written: stdout becomes a stream whose writes wait on its reader with the
// ending signals of signals let through (as they are once the run has set them up). A pipe, a FIFO
// or a terminal is written through a non-blocking descriptor of swarmrun's own, opened anew on the
// same file, so that nobody else sharing it sees its mode change. A file, which never waits, keeps
// the C library's stream.
void open_standard_output(const Signals &signals);

// When a write to standard output has failed since the start, ends the run early: with the one
// line "swarmrun: cannot write standard output: <reason>" on standard error, or silently when an
// interrupt made it give up. Called right after each step that writes to standard output, while
// errno still holds the write's reason.
void check_output();

// Flushes standard output, then checks it.
void flush_output();

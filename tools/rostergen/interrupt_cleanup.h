// A temporary file that a signal ending the run must not leave behind. The handler
// removes it and the run then ends of that same signal, so that make sees the status it
// would have seen. The signals are those that end a build: SIGINT and SIGTERM, SIGHUP
// (its terminal closed) and SIGXFSZ (a write past the file size limit). One that the run
// was started with ignored stays ignored.
#pragma once

#include <csignal>

// Those signals wait while blocked: between creating the file and telling the handler,
// none may arrive.
void block_ending_signals(sigset_t *saved);
void restore_signal_mask(const sigset_t *saved);

// From now on a signal that ends the run removes path first; path must live until
// forget_temporary.
void remove_on_signal(const char *path);
void forget_temporary();

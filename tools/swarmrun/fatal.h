// The one way the parent process gives up on a failed system call.
#pragma once

// perror(what), then exit with status 2 through the normal exit path, so that the
// registered clean-up ends the runners and removes their ROM copies.
[[noreturn]] void die(const char *what);

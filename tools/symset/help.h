// symset --help and symset --version.
#pragma once

// Answers a command line that is `--help` or `--version` alone: the text goes to standard
// output and *status is the exit status (0, or 1 when it could not be written). False for
// any other command line, which is read as a patch's arguments: among other words, --help and
// --version are arguments like any other, as a file so named would be.
bool answer_help_or_version(int argc, char **argv, int *status);

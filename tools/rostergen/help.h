// rostergen --help and rostergen --version.
#pragma once

// Answers a command line that is `--help` or `--version` alone: the text goes to standard
// output and *status is the exit status (0, or 1 when it could not be written). False for
// any other command line, which goes to the option parser: among other words, --help and
// --version are no options of its own, and an output so named is a file like any other.
bool answer_help_or_version(int argc, char **argv, int *status);

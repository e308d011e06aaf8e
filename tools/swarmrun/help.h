// swarmrun --help and swarmrun --version.
#pragma once

// Answers a command line that is `--help` or `--version` alone: prints the text on standard
// output and returns true (a write that fails ends the run as lost output does). False for
// any other command line, which is read as it always has been.
bool answer_help_or_version(int argc, char **argv);

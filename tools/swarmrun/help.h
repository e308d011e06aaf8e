// swarmrun --help and swarmrun --version.
#pragma once

// Answers a command line that is `--help` or `--version` alone: prints the text on standard
// output and returns true (a write that fails ends the run as lost output does). False for
// any other command line, which is read as a run's arguments: among other words, --help and
// --version are arguments like any other, as an executor or a ROM so named would be.
bool answer_help_or_version(int argc, char **argv);

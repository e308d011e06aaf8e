// The command line: rostergen [-i name] -o output source
#pragma once

struct CommandLine {
    const char *output_path;  // "-" is standard output
    const char *source_name;  // null unless -i was given
    const char *operand;      // "-" is standard input
};

// Reads the options with getopt and "i:o:"; a repeated option takes its last value.
// On a usage error prints the messages on standard error and returns false.
bool parse_command_line(int argc, char **argv, CommandLine *command_line);

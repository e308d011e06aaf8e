/*
 * Turns argv into a CommandLine: getopt consumes the options, then exactly one operand must be
 * left.
 */
#include "cli.h"

#include <unistd.h>

#include <cstdio>

namespace {

void print_usage(const char *program)
{
    // A process can be started with an empty argv, which makes argv[0] null.
    fprintf(stderr, "Usage: %s -o <output> <source>\n", program ? program : "rostergen");
}

}  // namespace

bool parse_command_line(int argc, char **argv, CommandLine *command_line)
{
    *command_line = CommandLine{nullptr, nullptr, nullptr};
    int option;
    while ((option = getopt(argc, argv, "i:o:")) != -1) {
        switch (option) {
        case 'i':
            command_line->source_name = optarg;
            break;
        case 'o':
            command_line->output_path = optarg;
            break;
        default:
            // getopt has already said what was wrong, in its own words.
            fprintf(stderr, "unknown option '%c'\n", optopt);
            print_usage(argv[0]);
            return false;
        }
    }
    // optind is now the index of the first operand: "-o out a b" leaves 5 - 3 = 2 and is refused.
    if (command_line->output_path == nullptr || argc - optind != 1) {
        print_usage(argv[0]);
        return false;
    }
    command_line->operand = argv[optind];
    return true;
}

// rostergen: compiles a party source into a C fragment of trainer initializers.
#include "cli.h"
#include "help.h"
#include "load.h"
#include "run.h"
#include "same_file.h"

int main(int argc, char **argv)
{
    int status;
    // status holds a value only when the answer is true.
    if (answer_help_or_version(argc, argv, &status))
        return status;
    CommandLine command_line;
    if (!parse_command_line(argc, argv, &command_line))
        return 1;
    // Checked before loading, so a match ends the run before the source is read.
    if (output_is_source(command_line.operand, command_line.output_path))
        return 1;
    Source source;
    if (!load_source(command_line.operand, command_line.source_name, &source))
        return 1;
    // The text must stay allocated until run returns.
    status = run(&source, command_line.output_path);
    release_source(&source);
    return status;
}

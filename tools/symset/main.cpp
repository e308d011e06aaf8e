/*
 * Tries the help and version words first, then patches the file.
 */
#include "help.h"
#include "patch.h"

int main(int argc, char **argv)
{
    int status;
    if (answer_help_or_version(argc, argv, &status))
        return status;
    return run_symset(argc, argv);
}

/*
 * Compares the device and inode behind both names, so two spellings of one path still match.
 */
#include "same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

bool output_is_source(const char *operand, const char *output_path)
{
    struct stat output, source;
    // An output that does not exist yet fails stat and so cannot be the source.
    if (strcmp(output_path, "-") == 0 || stat(output_path, &output) != 0 || !S_ISREG(output.st_mode))
        return false;
    int found = strcmp(operand, "-") == 0 ? fstat(STDIN_FILENO, &source) : stat(operand, &source);
    if (found != 0 || source.st_dev != output.st_dev || source.st_ino != output.st_ino)
        return false;
    fprintf(stderr, "rostergen: output '%s' is the source\n", output_path);
    return true;
}

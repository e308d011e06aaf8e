/*
 * Checks the tool's path on disk and prints a hint only when that fails.
 */
#include "patch_tool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void explain_missing_patch_tool()
{
    struct stat status;
    // A searchable directory passes X_OK too, hence the S_ISREG test.
    if (stat(symset_path, &status) == 0 && S_ISREG(status.st_mode) && access(symset_path, X_OK) == 0)
        return;
    // Allocated by getcwd; null on failure, which free accepts.
    char *folder = getcwd(nullptr, 0);
    fprintf(stderr, "swarmrun: no %s to run in %s: run swarmrun from the game's root, where %s must be\n",
            symset_path, folder ? folder : "the current folder", symset_path);
    free(folder);
}

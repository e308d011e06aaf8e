/*
 * Answers the two informational options from fixed texts and reports through status whether the
 * text reached standard output. The return value only says that the command line was one of the
 * two, so the caller stops there even when the output failed.
 */
#include "help.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A raw string, so the backslashes of \xNN are printed as they stand.
const char help_text[] = R"(Usage: symset ELF NAME \xNN [NAME \xNN ...]
       symset --help | --version

Writes each byte value into the storage of the named symbol of the ELF32 file, in place.
Every symbol is looked up before anything is written, so a failure leaves the file as it
was. swarmrun runs it as tools/symset/symset to give each runner's copy of the test ROM the
runner count and its index.

  ELF        the ELF32 file, patched in place
  NAME       a symbol whose bytes are in the file (initialised data, not .bss)
  \xNN       the byte to write: a backslash, x and two hexadecimal digits
  --help     show this help
  --version  show the version

Exit status: 0 when every byte was written, 1 for any other failure, 2 for a usage error,
with one line on standard error.

Documentation: tools/docs/README.md (section "symset") in a game's tree, where
scripts/add-tools puts README.md of the GBA build tools.
)";

// The build passes the tools' version from their VERSION file; a build without it says so.
#ifdef TOOLS_VERSION
const char version_text[] = "symset " TOOLS_VERSION "\n";
#else
const char version_text[] = "symset: version unknown (built without the tools' VERSION file)\n";
#endif

}  // namespace

bool answer_help_or_version(int argc, char **argv, int *status)
{
    // The count includes the program name, so 2 means one word alone.
    if (argc != 2)
        return false;
    const char *text = strcmp(argv[1], "--help") == 0      ? help_text
                       : strcmp(argv[1], "--version") == 0 ? version_text
                                                           : nullptr;
    if (text == nullptr)
        return false;
    *status = 0;
    // Buffered text may fail to reach its target only at the flush, so both calls must succeed for
    // status to stay 0.
    if (fputs(text, stdout) == EOF || fflush(stdout) == EOF) {
        fprintf(stderr, "symset: cannot write standard output: %s\n", strerror(errno));
        *status = 1;
    }
    return true;
}

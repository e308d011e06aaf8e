/*
 * Answers the two informational options by printing a fixed text to standard output. The caller
 * learns from the return value whether the command line was such a request, and from status how it
 * went.
 */
#include "help.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Printed with fputs, so a percent sign in the text needs no doubling.
const char help_text[] = R"(Usage: rostergen [-i NAME] -o OUTPUT SOURCE
       rostergen --help | --version

Compiles a party source, the game's trainers and their parties written by hand, into a C
fragment of designated initializers with #line directives, for the trainer table to include.
Every error is reported as "file:line: error: message", the source line and a caret under
the place; nothing is written unless the whole source is clean.

  SOURCE      the party source; - reads standard input (known as <stdin>)
  -o OUTPUT   the fragment, replaced whole or not at all; - writes standard output
  -i NAME     the name the source goes by in diagnostics, the banner and #line
  --help      show this help
  --version   show the version

Exit status: 0 when the fragment was written, 1 on any error.

Documentation: tools/docs/README.md (section "rostergen") and tools/docs/party-format.md in
a game's tree, where scripts/add-tools puts README.md and docs/ of the GBA build tools.
)";

// The build passes the tools' version from their VERSION file; a build without it says so.
#ifdef TOOLS_VERSION
const char version_text[] = "rostergen " TOOLS_VERSION "\n";
#else
const char version_text[] = "rostergen: version unknown (built without the tools' VERSION file)\n";
#endif

}  // namespace

bool answer_help_or_version(int argc, char **argv, int *status)
{
    // The option counts only as the sole argument; with anything beside it the function returns
    // false and leaves status untouched.
    if (argc != 2)
        return false;
    const char *text = strcmp(argv[1], "--help") == 0      ? help_text
                       : strcmp(argv[1], "--version") == 0 ? version_text
                                                           : nullptr;
    if (text == nullptr)
        return false;
    *status = 0;
    // The flush brings out errors such as a full disk, which buffered output can hide until it is
    // really written.
    if (fputs(text, stdout) == EOF || fflush(stdout) == EOF) {
        fprintf(stderr, "rostergen: cannot write standard output: %s\n", strerror(errno));
        *status = 1;
    }
    // True even after a failed write: the request was recognised, and status 1 reports the
    // failure.
    return true;
}

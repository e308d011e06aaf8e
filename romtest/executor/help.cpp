/*
 * Answers a command line made of a single --help or --version by printing a fixed text. The return
 * value says whether the request was handled, and the exit status is set only then, so the caller
 * goes on to normal option parsing after false and exits with the status after true.
 */
#include "help.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A raw string, so line breaks and quotes come out as typed, and the text starts right after the
// opening parenthesis to avoid a blank first line. The limits it quotes, such as 36000 frames and
// a mask up to 127, repeat values in the option code and must change with them.
const char help_text[] =
    R"(Usage: romtest-executor [-l MASK] [-C KEY=VALUE]... [-R REGISTER] [-F FRAMES] [--list] ROM
       romtest-executor --help | --version

Runs an ELF test ROM headless on the emulator library and prints the log messages that
pass the filter as "CATEGORY: message" lines, the ROM's own as "GBA Debug: ...". A ROM on
the test kit's runner runs this runner's share of its selected tests, one boot of the
machine per test, and every test is reported once: a test that crashes, hangs, restarts the
ROM or writes the protocol itself fails alone. Any other ROM runs until it has sent its
end-of-run marker and parked in its halt loop, and is stopped with one line on standard
error when it crashes, hangs or restarts.

  -l MASK        the log levels shown, a mask from 0 to 127 (default: the library's)
  -C KEY=VALUE   an emulator setting, such as logLevel.gba.dma=16; may be repeated
  -R REGISTER    for a ROM without the kit's runner, exit with this register's value at
                 the end (above 255 gives 255)
  -F FRAMES      frames without a test result before the test counts as hung
                 (default: ROMTEST_FRAME_LIMIT, else 36000)
  --list         print the selected tests of a ROM on the kit's runner, one a line (its
                 name, a tab, its file and line), and run none
  ROM            the test ROM
  --help         show this help
  --version      show the version

Environment:
  ROMTEST_FRAME_LIMIT   the frame limit when -F is not given
  SWARMRUN_TESTS        the tests to run, of those the ROM was built with: words that keep
                        the names beginning with them, globs (* ?), =NAME for one name, and
                        the same after - to remove
  SWARMRUN_BUDGET       the cycles a test may cost and pass (a test's BUDGET replaces it)
  ROMTEST_COSTS         set and not empty: "romtest: share N" first, and "romtest: cycles N"
                        before each result, for swarmrun

Exit status: for a ROM on the kit's runner 1 when a test failed, else 0; for any other the
register's value (0 without -R); 2 when the executor fails or stops the ROM.

Documentation: tools/docs/README.md (section "The test executor") and tools/docs/test-rom.md
in a game's tree, where scripts/add-tools puts README.md and docs/ of the GBA build tools.
)";

// The build passes the tools' version from their VERSION file; a build without it says so.
#ifdef TOOLS_VERSION
const char version_text[] = "romtest-executor " TOOLS_VERSION "\n";
#else
const char version_text[] = "romtest-executor: version unknown (built without the tools' VERSION file)\n";
#endif

}  // namespace

bool answer_help_or_version(int argc, char **argv, int *status)
{
    // With more arguments, --help is left to the option parser, which refuses it with the usage
    // line.
    if (argc != 2)
        return false;
    const char *text = strcmp(argv[1], "--help") == 0      ? help_text
                       : strcmp(argv[1], "--version") == 0 ? version_text
                                                           : nullptr;
    if (text == nullptr)
        return false;
    *status = 0;
    // Output may sit in the stream's buffer, so a full disk can show up only at the flush; both
    // calls are checked.
    if (fputs(text, stdout) == EOF || fflush(stdout) == EOF) {
        fprintf(stderr, "romtest-executor: cannot write standard output: %s\n", strerror(errno));
        *status = 2;
    }
    // True even after a failed write: the request was recognised, and the status 2 carries the
    // failure.
    return true;
}

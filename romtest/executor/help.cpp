#include "help.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char help_text[] = R"(Usage: romtest-executor [-l MASK] [-C KEY=VALUE]... [-R REGISTER] [-F FRAMES] ROM
       romtest-executor --help | --version

Runs an ELF test ROM headless on the emulator library and prints the log messages that
pass the filter as "CATEGORY: message" lines, the ROM's own as "GBA Debug: ...". It stops
when the ROM has sent its end-of-run marker and parked in its halt loop. A test of the test
kit's runner that crashes, hangs or restarts the ROM fails alone and the ROM goes on at the
next test; any other ROM that does so is stopped with one line on standard error.

  -l MASK        the log levels shown, a mask from 0 to 127 (default: the library's)
  -C KEY=VALUE   an emulator setting, such as logLevel.gba.dma=16; may be repeated
  -R REGISTER    exit with this register's value at the end (above 255 gives 255)
  -F FRAMES      frames without a test result before the test counts as hung
                 (default: ROMTEST_FRAME_LIMIT, else 36000)
  ROM            the test ROM
  --help         show this help
  --version      show the version

Environment:
  ROMTEST_FRAME_LIMIT   the frame limit when -F is not given

Exit status: the register's value (0 without -R), at least 1 when a test crashed, hung or
restarted the ROM, 2 when the executor fails or stops the ROM.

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
    if (argc != 2)
        return false;
    const char *text = strcmp(argv[1], "--help") == 0      ? help_text
                       : strcmp(argv[1], "--version") == 0 ? version_text
                                                           : nullptr;
    if (text == nullptr)
        return false;
    *status = 0;
    if (fputs(text, stdout) == EOF || fflush(stdout) == EOF) {
        fprintf(stderr, "romtest-executor: cannot write standard output: %s\n", strerror(errno));
        *status = 2;
    }
    return true;
}

/*
 * Holds the help and version texts and prints one of them when the only argument asks for it. A
 * null text stands for every other command line, which is left to the caller with nothing printed.
 * The output is flushed before returning, so success is not reported while text still waits in a
 * buffer.
 */
#include "help.h"

#include <cstdio>
#include <cstring>

#include "output.h"

namespace {

// A raw string: line breaks and blanks are printed just as they stand here, and a closing
// parenthesis directly followed by a double quote would end it. Its numbers are plain text, so a
// change to run_ended_status, for one, has to be repeated here by hand.
const char help_text[] = R"(Usage: swarmrun EXECUTOR OBJCOPY ROM.elf
       swarmrun --help | --version

Runs the test ROM in several emulator processes at once, as many as make's -j allows (at
most 32), each on a private copy of ROM.elf patched with the runner count and its own index
by the patch tool tools/symset/symset, found from the current folder: run swarmrun from the
game's root. Names ROM addresses in the output from the ROM's symbol table, keeps a live
status line per runner on a terminal and ends with a summary.

  EXECUTOR   the emulator's headless test executor (a path, or a command on PATH), run
             through stdbuf as: EXECUTOR -l15 -ClogLevel.gba.dma=16 -Rr0 COPY; this
             project's is romtest-executor
  OBJCOPY    accepted and not read
  ROM.elf    the test ROM: an ELF file with its symbol table
  --help     show this help
  --version  show the version

Environment:
  MAKEFLAGS        make's -j is the runner count: none gives 1, a bare -j one per processor
  MAKE_TERMOUT     set and empty: live status lines, as on a terminal
  NO_COLOR         set and not empty: no colours
  SWARMRUN_JUNIT   PATH: write a JUnit XML report there after the summary
  SWARMRUN_SHARD   K/M: run shard K of a suite split over M machines (the same -j on each);
                   tools/swarmrun/merge-reports merges and checks the shards' reports
  SWARMRUN_TESTS   the tests to run, with no rebuild: words (blanks or commas between) that
                   keep the names beginning with them, globs with * and ?, =NAME for one
                   name, each after - to remove; one that keeps nothing is an error.
                   tools/swarmrun/failed-tests REPORT gives the tests that failed in one
  SWARMRUN_LIST    set and not empty: list the selected tests, file:line: name, run none
  SWARMRUN_SLOWEST N: after the summary, the N tests that cost the most emulated cycles
  SWARMRUN_BUDGET  CYCLES: a passing test that costs more fails (a test's BUDGET wins)
  The runners inherit the environment: ROMTEST_FRAME_LIMIT reaches the executor. The last
  four need a ROM on the test kit's runner, and an executor that lists it (--list).

Exit status: the highest of the runners', at least 128 plus the signal for a runner killed
by one, 2 when swarmrun itself fails or is interrupted.

Documentation: tools/docs/README.md (sections "swarmrun" and "Running in CI") and
tools/docs/test-rom.md in a game's tree, where scripts/add-tools puts README.md and docs/ of
the GBA build tools, whose examples/game/ is a game that uses them.
)";

// The build passes the tools' version from their VERSION file; a build without it says so.
#ifdef TOOLS_VERSION
const char version_text[] = "swarmrun " TOOLS_VERSION "\n";
#else
// Both branches define the same name, so the code below needs no condition. TOOLS_VERSION has to
// be a quoted string, as it is joined to the literals beside it.
const char version_text[] = "swarmrun: version unknown (built without the tools' VERSION file)\n";
#endif

}  // namespace

bool answer_help_or_version(int argc, char **argv)
{
    // The program's name and one argument: `--help ROM.elf` makes argc 3 and is read as a run.
    if (argc != 2)
        return false;
    // Only an exact match counts, so -h or --helpful leaves the text null.
    const char *text = strcmp(argv[1], "--help") == 0      ? help_text
                       : strcmp(argv[1], "--version") == 0 ? version_text
                                                           : nullptr;
    if (text == nullptr)
        return false;
    // Printed with fputs, not as a format, and nothing is added: each text brings its own final
    // line feed.
    fputs(text, stdout);
    // fputs may do no more than fill the buffer, so a full disk can first show here.
    flush_output();
    return true;
}

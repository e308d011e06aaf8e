// swarmrun: runs the test ROM in parallel emulator processes and sums up their results.
#include <unistd.h>

#include <cstdlib>

#include "cleanup.h"
#include "no_color.h"
#include "output.h"
#include "poll_loop.h"
#include "reap.h"
#include "run_report.h"
#include "runners.h"
#include "startup.h"
#include "state.h"
#include "symbols.h"

int main(int argc, char **argv)
{
    open_standard_streams();
    check_usage(argc, argv);
    terminal_mode = choose_terminal_mode(isatty(STDOUT_FILENO), getenv("MAKE_TERMOUT"));
    no_color = choose_no_color(getenv("NO_COLOR"));
    set_stdout_buffering(terminal_mode);
    load_rom(argv[3]);
    symbol_table = build_symbol_table(rom_image, rom_size);
    nrunners = count_runners(getenv("MAKEFLAGS"), sysconf(_SC_NPROCESSORS_ONLN));
    shard = choose_shard(getenv("SWARMRUN_SHARD"), nrunners);
    runners_digits = count_digits(total_runners(shard, nrunners));

    prepare_runners();
    register_cleanup();
    start_run_report(getenv("SWARMRUN_JUNIT"), argv[3]);
    start_runners(argv[1]);
    run_poll_loop();
    int exit_status = reap_runners_and_summarize();
    // Returning runs unlink_roms, which removes the ROM copies.
    return finish_run_report(exit_status);
}

// A headless test executor: runs a test ROM on the emulator library, prints the
// log messages that pass the filter as "CATEGORY: message" lines and exits with
// the value of the named register once the ROM has sent its exit marker and parked
// in its halt loop. A test of the kit's runner that crashes, hangs, restarts the ROM
// or reports twice fails alone: the executor reports it as failed through the ROM's
// line protocol and starts the ROM again at the next test. Any other ROM that hangs
// between two test results, restarts or runs into an undefined instruction is
// stopped with one line on standard error.

#include "cpu_watch.h"
#include "halt.h"
#include "help.h"
#include "log_lines.h"
#include "options.h"
#include "progress.h"
#include "resume.h"
#include "stop.h"

#include <mgba/flags.h>
#include <mgba/core/config.h>
#include <mgba/core/core.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Executor failures (bad command line, unreadable ROM, a ROM stopped) end with this status.
constexpr int executor_failed = 2;
// The status of a run in which the executor reported a failed test, at least.
constexpr int test_failed = 1;

StopDetails details_of(Stop stop, mCore *core, const CpuWatch &watch, const Progress &progress,
                       const Options &options)
{
    StopDetails details = {stop, 0, watch.opcode, watch.thumb, options.frame_limit, {}, {}, 0, 0};
    switch (stop) {
    case Stop::undefined_instruction:
        details.address = watch.address;
        break;
    case Stop::entry_point:
        details.address = watch.entry;
        break;
    case Stop::hung: {
        Executing executing = {0, false};
        read_executing(core, executing);
        details.address = executing.address;
        details.thumb = executing.thumb;
        break;
    }
    case Stop::second_result:
        details.first_result = result_text(progress.test.result);
        details.second_result = result_text(progress.second_result);
        break;
    case Stop::runner_lost:
        details.went_on_at = progress.lost_at;
        details.next_test = progress.next_test;
        break;
    default:
        break;
    }
    return details;
}

// Reports the test in progress as failed, in place of any result it held back.
void report_failed_test(LineLogger &logger, Progress &progress, const StopDetails &details)
{
    drop_result(logger.lines->held, logger.lines->out);
    FailedTest failed = describe_failed_test(details, progress.test.known_failing);
    write_debug_line(logger, failed.what_happened);
    write_debug_line(logger, failed.result);
    if (!progress.test.known_failing)
        ++progress.failures;
}

int run(mCore *core, const Options &options, LineLogger &logger, CpuWatch &watch, const char *program)
{
    // The watch hooks the GBA's CPU; other cores have another.
    if (core->platform(core) != mPLATFORM_GBA) {
        std::fprintf(stderr, "%s: %s: not a GBA ROM\n", program, options.rom_path);
        return executor_failed;
    }
    if (!mCoreLoadFile(core, options.rom_path)) {
        std::fprintf(stderr, "%s: %s: cannot load the ROM\n", program, options.rom_path);
        return executor_failed;
    }
    uint32_t result = 0;
    if (options.result_register != nullptr && !core->readRegister(core, options.result_register, &result)) {
        std::fprintf(stderr, "%s: -R %s: no such register\n", program, options.result_register);
        return executor_failed;
    }
    Progress &progress = *logger.progress;
    start_cpu_watch(core, watch);
    core->reset(core);
    bool reported_failure = false;
    // Checked after each frame: the halt loop lasts, and a hung test shows by frames without a result.
    for (uint32_t frames_without_result = 0;;) {
        run_watched_frame(core, watch);
        Stop stop = watch.stop;
        if (stop == Stop::none) {
            if (progress.exit_marked && at_halt_loop(core))
                break;
            if (progress.result_seen) {
                progress.result_seen = false;
                frames_without_result = 0;
                continue;
            }
            if (++frames_without_result < options.frame_limit)
                continue;
            stop = Stop::hung;
        }
        StopDetails details = details_of(stop, core, watch, progress, options);
        if (!progress.in_test) {
            std::fflush(stdout);
            print_stop_line(stderr, program, options.rom_path, details);
            return executor_failed;
        }
        reported_failure |= !progress.test.known_failing;
        report_failed_test(logger, progress, details);
        restart_at_next_test(core, watch, progress);
        frames_without_result = 0;
    }
    int status = reported_failure ? test_failed : 0;
    if (options.result_register == nullptr)
        return status;
    core->readRegister(core, options.result_register, &result);
    // An exit status keeps only 8 bits: a failure code such as 256 must not read as success.
    return std::max(status, result > 255 ? 255 : static_cast<int>(result));
}

}  // namespace

int main(int argc, char **argv)
{
    int status;
    if (answer_help_or_version(argc, argv, &status))
        return status;
    Options options;
    if (!parse_options(argc, argv, std::getenv(frame_limit_variable), options, stderr))
        return executor_failed;

    mCoreConfig config;
    mCoreConfigInit(&config, nullptr);
    for (const ConfigValue &value : options.config) {
        mCoreConfigSetValue(&config, std::string(value.key).c_str(), std::string(value.value).c_str());
    }
    Progress progress;
    CpuWatch watch;  // its hooks stay in the core until the core's deinit
    LoggedLines lines = {stdout, {}, {}, {}};
    LineLogger logger;
    start_line_logger(logger, config, options.log_mask, lines, progress, watch);

    status = executor_failed;
    mCore *core = mCoreFind(options.rom_path);
    if (core == nullptr) {
        std::fprintf(stderr, "%s: %s: not a ROM the emulator can run\n", argv[0], options.rom_path);
    } else if (!core->init(core)) {
        std::fprintf(stderr, "%s: cannot start the emulator core\n", argv[0]);
    } else {
        mCoreInitConfig(core, nullptr);
        mCoreLoadForeignConfig(core, &config);
        unsigned width = 0;
        unsigned height = 0;
        core->desiredVideoDimensions(core, &width, &height);
        std::vector<color_t> video(static_cast<size_t>(width) * height);
        core->setVideoBuffer(core, video.data(), width);
        status = run(core, options, logger, watch, argv[0]);
        mCoreConfigDeinit(&core->config);
        core->deinit(core);
    }
    stop_line_logger(logger);
    mCoreConfigDeinit(&config);
    return status;
}

// A headless test executor: runs a test ROM on the emulator library, prints the
// log messages that pass the filter as "CATEGORY: message" lines and exits with
// the value of the named register once the ROM has sent its exit marker and parked
// in its halt loop. A ROM that hangs between two test results, restarts or runs
// into an undefined instruction is stopped with one line on standard error.

#include "cpu_watch.h"
#include "halt.h"
#include "log_lines.h"
#include "options.h"
#include "progress.h"

#include <mgba/flags.h>
#include <mgba/core/config.h>
#include <mgba/core/core.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Executor failures (bad command line, unreadable ROM, a ROM stopped) end with this status.
constexpr int executor_failed = 2;

// Writes the reason a ROM was stopped, after everything it printed.
__attribute__((format(printf, 3, 4))) int stopped(const char *program, const char *rom_path,
                                                  const char *format, ...)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: ", program, rom_path);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputs(", stopped\n", stderr);
    return executor_failed;
}

int run(mCore *core, const Options &options, Progress &progress, CpuWatch &watch, const char *program)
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
    start_cpu_watch(core, watch);
    core->reset(core);
    // Checked after each frame: the halt loop lasts, and a hung test shows by frames without a result.
    for (uint32_t frames_without_result = 0;;) {
        run_watched_frame(core, watch);
        switch (watch.stop) {
        case WatchStop::restarted:
            return stopped(program, options.rom_path, "restarted at its entry point 0x%08x", watch.entry);
        case WatchStop::undefined_instruction:
            return stopped(program, options.rom_path,
                           watch.thumb ? "undefined Thumb instruction 0x%04x at 0x%08x"
                                       : "undefined ARM instruction 0x%08x at 0x%08x",
                           watch.opcode, watch.address);
        case WatchStop::none:
            break;
        }
        if (progress.exit_marked && at_halt_loop(core))
            break;
        if (progress.result_seen) {
            progress.result_seen = false;
            frames_without_result = 0;
        } else if (++frames_without_result == options.frame_limit) {
            return stopped(program, options.rom_path, "hung: no test result or exit within %u frames",
                           options.frame_limit);
        }
    }
    if (options.result_register == nullptr)
        return 0;
    core->readRegister(core, options.result_register, &result);
    // An exit status keeps only 8 bits: a failure code such as 256 must not read as success.
    return result > 255 ? 255 : static_cast<int>(result);
}

}  // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parse_options(argc, argv, std::getenv(frame_limit_variable), options, stderr))
        return executor_failed;

    mCoreConfig config;
    mCoreConfigInit(&config, nullptr);
    for (const ConfigValue &value : options.config) {
        mCoreConfigSetValue(&config, std::string(value.key).c_str(), std::string(value.value).c_str());
    }
    Progress progress;
    LineLogger logger;
    start_line_logger(logger, config, options.log_mask, stdout, progress);

    int status = executor_failed;
    CpuWatch watch;  // its hooks stay in the core until the core's deinit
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
        status = run(core, options, progress, watch, argv[0]);
        mCoreConfigDeinit(&core->config);
        core->deinit(core);
    }
    stop_line_logger(logger);
    mCoreConfigDeinit(&config);
    return status;
}

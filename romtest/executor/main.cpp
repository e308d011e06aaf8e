// A headless test executor: runs a test ROM on the emulator library, prints the
// log messages that pass the filter as "CATEGORY: message" lines and exits with
// the value of the named register once the ROM has parked in its halt loop.

#include "halt.h"
#include "log_lines.h"
#include "options.h"

#include <mgba/flags.h>
#include <mgba/core/config.h>
#include <mgba/core/core.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Executor failures (bad command line, unreadable ROM, hung ROM) end with this status.
constexpr int executor_failed = 2;

int run(mCore *core, const Options &options, const char *program)
{
    if (!mCoreLoadFile(core, options.rom_path)) {
        std::fprintf(stderr, "%s: %s: cannot load the ROM\n", program, options.rom_path);
        return executor_failed;
    }
    uint32_t result = 0;
    if (options.result_register != nullptr && !core->readRegister(core, options.result_register, &result)) {
        std::fprintf(stderr, "%s: -R %s: no such register\n", program, options.result_register);
        return executor_failed;
    }
    core->reset(core);
    // Checked after each frame: at reset the pc still lies in the BIOS start-up.
    for (uint32_t frame = 1;; ++frame) {
        core->runFrame(core);
        if (at_halt_loop(core))
            break;
        if (frame == options.frame_limit) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s: %s: no exit after %u frames, stopped\n", program, options.rom_path,
                         options.frame_limit);
            return executor_failed;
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
    if (!parse_options(argc, argv, options, stderr))
        return executor_failed;

    mCoreConfig config;
    mCoreConfigInit(&config, nullptr);
    for (const ConfigValue &value : options.config) {
        mCoreConfigSetValue(&config, std::string(value.key).c_str(), std::string(value.value).c_str());
    }
    LineLogger logger;
    start_line_logger(logger, config, options.log_mask, stdout);

    int status = executor_failed;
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
        status = run(core, options, argv[0]);
        mCoreConfigDeinit(&core->config);
        core->deinit(core);
    }
    stop_line_logger(logger);
    mCoreConfigDeinit(&config);
    return status;
}

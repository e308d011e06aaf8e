// A headless test executor: runs a test ROM on the emulator library and prints the log
// messages that pass the filter as "CATEGORY: message" lines. A ROM on the test kit's runner
// runs as the executor schedules it (kit_run.h): this runner's share of the selected tests,
// one boot per test, each test reported once whatever it does. Any other ROM runs from its
// start to its exit (plain_run.h). --list prints the selected tests instead.

#include "help.h"
#include "kit_run.h"
#include "library_log.h"
#include "machine.h"
#include "options.h"
#include "plain_run.h"
#include "runner_contract.h"
#include "selection.h"
#include "test_table.h"

#include <mgba/flags.h>
#include <mgba/core/config.h>
#include <mgba/core/core.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Executor failures (bad command line, unreadable ROM, a ROM stopped) end with this status.
constexpr int executor_failed = 2;

// Prints what the library logs before a run of the ROM takes its log over.
class PrintEverything final : public MessageHandler {
public:
    explicit PrintEverything(LinePrinter &printer) : printer_(printer) {}
    void message(int category, mLogLevel level, std::string_view text) override
    {
        print_message(printer_, category, level, text);
    }

private:
    LinePrinter &printer_;
};

// What the environment asks that only a ROM on the kit's runner can do; null when nothing.
const char *asked_of_the_kit(const Options &options)
{
    if (!parse_selection(options.selection).patterns.empty())
        return "SWARMRUN_TESTS";
    if (options.budget != 0)
        return "SWARMRUN_BUDGET";
    if (options.list)
        return "--list";
    return nullptr;
}

// One line a selected test: its name, a tab, its file and line.
int list_tests(const TestTable &table, const Options &options, const char *program)
{
    for (uint32_t index : select_tests(table, parse_selection(options.selection))) {
        const RegisteredTest &test = table.tests[index];
        std::fprintf(stdout, "%.*s\t%.*s:%d\n", static_cast<int>(test.name.size()), test.name.data(),
                     static_cast<int>(test.file.size()), test.file.data(), test.line);
    }
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, std::strerror(errno));
        return executor_failed;
    }
    return 0;
}

int run(mCore *core, Machine &machine, const TestTable *table, const Options &options, const char *program)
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
    start_cpu_watch(core, machine.watch);
    if (table != nullptr)
        return run_kit_share(machine, *table, options);
    return run_plain_rom(machine, options, program);
}

}  // namespace

int main(int argc, char **argv)
{
    int status;
    if (answer_help_or_version(argc, argv, &status))
        return status;
    Options options;
    if (!parse_options(argc, argv, read_environment(), options, stderr))
        return executor_failed;

    RomElf elf;
    TestTable table;
    std::string problem;
    KitRunner kit = read_rom_elf(options.rom_path, elf, problem) ? read_test_table(elf, table, problem)
                                                                 : KitRunner::absent;
    if (kit == KitRunner::broken) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], options.rom_path, problem.c_str());
        return executor_failed;
    }
    if (const char *asked = asked_of_the_kit(options); asked != nullptr && kit == KitRunner::absent) {
        std::fprintf(stderr, "%s: %s: %s needs a ROM built on this executor's test kit (%s)\n", argv[0],
                     options.rom_path, asked, problem.empty() ? "no " TEST_CONTRACT_SYMBOL : problem.c_str());
        return executor_failed;
    }
    if (options.list)
        return list_tests(table, options, argv[0]);

    mCoreConfig config;
    mCoreConfigInit(&config, nullptr);
    for (const ConfigValue &value : options.config) {
        mCoreConfigSetValue(&config, std::string(value.key).c_str(), std::string(value.value).c_str());
    }
    LinePrinter printer;
    start_line_printer(printer, stdout, config, options.log_mask);
    PrintEverything printing(printer);
    LibraryLog log;
    start_library_log(log, printing);
    CpuWatch watch;  // its hooks stay in the core until the core's deinit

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
        Machine machine = {core, watch, log, printer, options.frame_limit};
        status = run(core, machine, kit == KitRunner::present ? &table : nullptr, options, argv[0]);
        log.handler = &printing;
        mCoreConfigDeinit(&core->config);
        core->deinit(core);
    }
    stop_library_log();
    stop_line_printer(printer);
    mCoreConfigDeinit(&config);
    return status;
}

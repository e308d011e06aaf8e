#include "cpu_watch.h"

#include <mgba/core/timing.h>

namespace {

constexpr uint32_t bios_end = 0x4000;  // the BIOS fills the first 16 KiB of the address space

// The library's CPU hooks carry no context of their own; the executor runs one core.
CpuWatch *watch_of_core = nullptr;

// The hook by which the CPU picks the memory it runs from, called on every write
// to the program counter.
void branched(ARMCore *cpu, uint32_t address)
{
    CpuWatch &watch = *watch_of_core;
    watch.library_set_active_region(cpu, address);
    if (watch.halted || address < bios_end)
        return;
    if (watch.entry == 0) {
        watch.entry = address;
    } else if (address == watch.entry) {
        watch.stop = Stop::entry_point;
        halt_watched_cpu(watch);
    }
}

// Replaces the library's handler, which would enter the BIOS's undefined-instruction
// vector and return to the same instruction again and again.
void hit_illegal(ARMCore *cpu, uint32_t opcode)
{
    CpuWatch &watch = *watch_of_core;
    watch.thumb = cpu->executionMode == MODE_THUMB;
    // The program counter runs two instructions ahead of the one executing.
    uint32_t width = watch.thumb ? WORD_SIZE_THUMB : WORD_SIZE_ARM;
    watch.address = static_cast<uint32_t>(cpu->gprs[ARM_PC]) - 2 * width;
    watch.opcode = opcode;
    watch.stop = Stop::undefined_instruction;
    halt_watched_cpu(watch);
}

}  // namespace

void start_cpu_watch(mCore *core, CpuWatch &watch)
{
    ARMCore *cpu = static_cast<ARMCore *>(core->cpu);
    watch_of_core = &watch;
    watch.cpu = cpu;
    watch.library_set_active_region = cpu->memory.setActiveRegion;
    cpu->memory.setActiveRegion = branched;
    cpu->irqh.hitIllegal = hit_illegal;
}

void halt_watched_cpu(CpuWatch &watch)
{
    // No further instruction runs before the caller sees the halt.
    watch.halted = true;
    watch.cpu->nextEvent = watch.cpu->cycles;
}

void rewatch_after_reset(CpuWatch &watch)
{
    watch.halted = false;
    watch.stop = Stop::none;
    watch.entry = 0;
}

uint64_t machine_cycles(mCore *core)
{
    return mTimingGlobalTime(core->timing);
}

void run_watched_frame(mCore *core, const CpuWatch &watch)
{
    // Run in slices that each end at the CPU's next event, so that a stop takes effect at once.
    uint32_t frame = core->frameCounter(core);
    while (!watch.halted && core->frameCounter(core) == frame)
        core->runLoop(core);
}

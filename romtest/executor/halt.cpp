/*
 * Detects a parked CPU by reading its registers, stepping back from the reported pc to the
 * executing instruction and comparing the code there with a branch to itself.
 */
#include "halt.h"

namespace {

constexpr uint32_t cpsr_thumb = 1u << 5;
constexpr uint32_t arm_branch_to_self = 0xeafffffe;  // b .
constexpr uint32_t thumb_branch_to_self = 0xe7fe;    // b .

}  // namespace

bool read_executing(mCore *core, Executing &executing)
{
    uint32_t pc = 0;
    uint32_t cpsr = 0;
    if (!core->readRegister(core, "pc", &pc) || !core->readRegister(core, "cpsr", &cpsr))
        return false;
    // The library reports pc one instruction past the one executing.
    executing.thumb = (cpsr & cpsr_thumb) != 0;
    // A reported pc of 0x08000104 gives 0x08000102 in Thumb state and 0x08000100 in ARM state.
    executing.address = pc - (executing.thumb ? 2 : 4);
    return true;
}

bool at_halt_loop(mCore *core)
{
    Executing executing;
    if (!read_executing(core, executing))
        return false;
    if (executing.thumb)
        return core->busRead16(core, executing.address) == thumb_branch_to_self;
    return core->busRead32(core, executing.address) == arm_branch_to_self;
}

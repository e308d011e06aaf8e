#include "halt.h"

#include <cstdint>

namespace {

constexpr uint32_t cpsr_thumb = 1u << 5;
constexpr uint32_t arm_branch_to_self = 0xeafffffe;  // b .
constexpr uint32_t thumb_branch_to_self = 0xe7fe;    // b .

}  // namespace

bool at_halt_loop(mCore *core)
{
    uint32_t pc = 0;
    uint32_t cpsr = 0;
    if (!core->readRegister(core, "pc", &pc) || !core->readRegister(core, "cpsr", &cpsr))
        return false;
    // The library reports pc one instruction past the one executing.
    if (cpsr & cpsr_thumb)
        return core->busRead16(core, pc - 2) == thumb_branch_to_self;
    return core->busRead32(core, pc - 4) == arm_branch_to_self;
}

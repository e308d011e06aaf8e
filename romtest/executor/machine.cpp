/*
 * Describes the CPU for reports on a failed run: a stop the watch caught takes its address from
 * the watch, a hang from the live registers.
 */
#include "machine.h"

#include "halt.h"

#include <cstdio>

StopDetails stop_details(const Machine &machine, Stop stop)
{
    const CpuWatch &watch = machine.watch;
    StopDetails details;
    details.stop = stop;
    details.opcode = watch.opcode;
    details.thumb = watch.thumb;
    details.frame_limit = machine.frame_limit;
    switch (stop) {
    case Stop::undefined_instruction:
        details.address = watch.address;
        break;
    case Stop::entry_point:
        details.address = watch.entry;
        break;
    case Stop::hung: {
        // Starts at zero because read_executing leaves it untouched when it fails.
        Executing executing = {0, false};
        read_executing(machine.core, executing);
        details.address = executing.address;
        details.thumb = executing.thumb;
        break;
    }
    default:
        break;
    }
    return details;
}

std::string return_address(const Machine &machine)
{
    uint32_t lr = 0;
    machine.core->readRegister(machine.core, "lr", &lr);
    char text[24];
    // At most 19 bytes with the NUL: 8 before the digits, up to 8 digits, 2 after.
    std::snprintf(text, sizeof text, " (lr <0x%07x>)", lr);
    return text;
}

/*
 * Names the first set option, in a fixed order, that needs the executor's schedule;
 * asks_the_schedule is true when there is one.
 */
#include "settings.h"

bool asks_the_schedule(const Settings &settings)
{
    return schedule_variable(settings) != nullptr;
}

const char *schedule_variable(const Settings &settings)
{
    if (settings.selection)
        return "SWARMRUN_TESTS";
    if (settings.list)
        return "SWARMRUN_LIST";
    if (settings.budget)
        return "SWARMRUN_BUDGET";
    if (settings.slowest > 0)
        return "SWARMRUN_SLOWEST";
    return nullptr;
}

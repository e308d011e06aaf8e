// The runner processes: one child per runner, each running the emulator's test executor
// on its own copy of the ROM, patched with the runner count and its own index.
#pragma once

#include "process.h"
#include "settings.h"
#include "signals.h"

// Starts one child per runner, in index order, and fills its process record.
void start_runners(RunnerProcess *processes, const Settings &settings, const Signals &signals);

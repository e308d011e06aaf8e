// The runner processes: one child per runner, each running the emulator's test executor
// on its own copy of the ROM, patched with the runner count and its own index.
#pragma once

#include "rom.h"
#include "runner.h"
#include "settings.h"
#include "signals.h"

// Starts one child per runner, in index order, each with a copy of rom_image, and fills the
// process record of the runner's record.
void start_runners(Runner *runners, const Settings &settings, const RomImage &rom_image,
                   const Signals &signals);

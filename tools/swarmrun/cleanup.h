// The end of every run, completed or not: the processes the runners started are ended and
// the ROM copies removed.
#pragma once

#include <cstdint>

#include "runner.h"
#include "signals.h"

// Makes swarmrun the reaper of the processes its runners leave behind, and catches the signals
// that end the run.
void prepare_cleanup(Signals &signals);

// The last step of every run in the parent. Each runner not yet reaped leads a process group:
// stdbuf, the executor and whatever the executor started. Every such group gets SIGTERM, then at
// most grace_ms in all to end, then SIGKILL; a further SIGINT or SIGTERM cuts the wait short.
// Then the orphans that came to swarmrun, as the reaper of what its runners leave, are ended the
// same way within what is left of grace_ms. Then every ROM copy is removed: the regular files of
// this user at the runners' paths, nothing else. Ending the runners first keeps a child that is
// still setting up from creating its copy after the path was removed.
void clean_up(const Runner *runners, uint32_t count, const Signals &signals);

// How long the runners' processes get, in all, between SIGTERM and SIGKILL.
constexpr long grace_ms = 2000;

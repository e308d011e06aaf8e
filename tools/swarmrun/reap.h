// The end of a run that completes: every runner's process is waited for in index order and its
// parser reports how its output ended, then the run's end is reported, the summary with it.
#pragma once

#include "run.h"
#include "signals.h"

void reap_runners(Run &run, const Signals &signals);

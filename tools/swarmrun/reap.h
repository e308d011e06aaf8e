// The end of a run: every runner's process is waited for in index order and its parser reports
// how its output ended, then the summary is printed from the tallies.
#pragma once

#include "run.h"
#include "settings.h"
#include "signals.h"

// Returns the exit status of the run: the highest that a runner's end asks for.
int reap_runners_and_summarize(Run &run, const Settings &settings, const Signals &signals);

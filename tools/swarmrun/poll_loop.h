// The parent's poll loop: reads every runner's pipes as output arrives, hands its standard output
// to the runner's parser and, in terminal mode, the lines of its standard error to the listeners,
// until every pipe has hung up or its runner's process has ended; redraws the status lines in
// terminal mode.
#pragma once

#include "run.h"
#include "settings.h"
#include "signals.h"

void run_poll_loop(Run &run, const Settings &settings, const Signals &signals);

// The parent's poll loop: reads every runner's pipe as output arrives and hands it to the
// runner's parser, until every pipe has hung up or its runner's process has ended; redraws the
// status lines in terminal mode.
#pragma once

#include "run.h"
#include "settings.h"
#include "signals.h"

void run_poll_loop(Run &run, const Settings &settings, const Signals &signals);

// The parent's poll loop: reads every runner's pipes as output arrives, hands its standard output
// to the runner's parser and, in terminal mode, the lines of its standard error to the run's
// events, until every pipe has hung up or its runner's process has ended. Each cycle, and each
// pipe's end, is an event too. With ticks, a cycle also ends every second that brings nothing,
// so that what the status lines say of time goes on.
#pragma once

#include "run.h"
#include "signals.h"

void run_poll_loop(Run &run, const Signals &signals, bool ticks);

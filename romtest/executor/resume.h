#pragma once

// Starts a test ROM again after a test that stopped it, at the next test of the
// runner's share. The core is reset, so that nothing the test left behind (memory,
// registers, the hardware's state) reaches the tests after it, and the runner's resume
// point, in work RAM that the start code leaves alone, tells it where to go on:
// three little-endian 32-bit words, the key 0x72736d65, the share's index of the
// next test and the share's failed tests so far.

#include "cpu_watch.h"
#include "progress.h"

#include <mgba/flags.h>
#include <mgba/core/core.h>

void restart_at_next_test(mCore *core, CpuWatch &watch, Progress &progress);

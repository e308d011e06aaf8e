#!/usr/bin/env bash
# swarmrun with four runners over the stand-in test ROM: the stand-in executor plays a
# plan of passing, failing, known-failing, to-do and skipped tests, and the ROM addresses
# in their output come back as symbol names. Run from the project root, as the build does.
set -euo pipefail

swarm="$BUILD/tools/swarmrun"
echo "== swarmrun: 12 tests on 4 runners (MAKEFLAGS=-j4)"
status=0
FAKE_EXECUTOR_PLAN=tools/swarmrun/tests/testdata/demo.plan MAKEFLAGS=-j4 \
    tools/swarmrun/swarmrun "$swarm/fake_executor" objcopy "$swarm/testrom.elf" || status=$?
echo "== swarmrun exit status: $status (the highest of the executors')"

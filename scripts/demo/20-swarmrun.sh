#!/usr/bin/env bash
# swarmrun with four runners over the stand-in test ROM: the stand-in executor plays a
# plan of passing, failing, known-failing, to-do and skipped tests, and the ROM addresses
# in their output come back as symbol names. Run from the project root, as the build does.
set -euo pipefail

cd "$(dirname "$0")/../.."

source scripts/swarmrun-root.sh

plan="$PWD/tools/swarmrun/tests/testdata/demo.plan"
echo "== swarmrun: 12 tests on 4 runners (MAKEFLAGS=-j4)"
status=0
(cd "$root" && FAKE_EXECUTOR_PLAN="$plan" MAKEFLAGS=-j4 \
    "$swarmrun" "$fake_executor" objcopy "$testrom") || status=$?
echo "== swarmrun exit status: $status (the highest of the executors')"
if [ "$status" -eq 0 ]; then
    echo "   It is 0 although a test failed: the status is the executors', and the stand-in's runners"
    echo "   exit with 0 whatever their tests report. A real test ROM's runner exits with 1 when one"
    echo "   of its tests failed, as the emulator demo below shows."
fi

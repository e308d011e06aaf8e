#!/usr/bin/env bash
# swarmrun driving the real emulator: the headless executor runs the ARM test ROM
# in four runners, as the game's build runs its test ROM. The ROM carries one
# deliberate failure, so swarmrun's exit status 1 is the expected ending, unless
# TESTS left that test out of the ROM.
set -euo pipefail

cd "$(dirname "$0")/../.."
demo=emulator
rom=romtest.elf
rom_words="ROM"
source scripts/emulator-demo.sh

# TESTS may leave out the deliberate failure, and with it the status 1.
expected=1
reason="the ROM's deliberate failure"
if [ -n "$tests_prefix" ]; then
    echo "== TESTS=$tests_prefix: the ROM runs only the tests whose names begin with '$tests_prefix'"
    if ! kept_tests "$rom" | grep -qx deliberate_failure_names_its_function; then
        expected=0
        reason="TESTS leaves out the ROM's deliberate failure"
    fi
fi

echo "== swarmrun, 4 runners: the emulator executor on the ARM test ROM (romtest/rom)"
start=$(date +%s%N)
status=0
(cd "$root" && MAKEFLAGS=-j4 "$swarmrun" "$executor" objcopy "$rom") || status=$?
end=$(date +%s%N)
echo "== swarmrun exit status: $status ($expected expected: $reason), $(( (end - start) / 1000000 )) ms"
[ "$status" -eq "$expected" ]

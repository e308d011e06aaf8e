#!/usr/bin/env bash
# swarmrun driving the real emulator: the headless executor runs the ARM test ROM
# in four runners, as the game's build runs its test ROM. The ROM carries one
# deliberate failure, so swarmrun's exit status 1 is the expected ending.
set -euo pipefail

cd "$(dirname "$0")/../.."
build=$(cd "${BUILD:-build}" && pwd)

executor=$build/romtest/romtest-executor
rom=$build/romtest/romtest.elf
if [ ! -x "$executor" ] || [ ! -f "$rom" ]; then
    echo "== emulator demo skipped: no executor and ROM in $build/romtest" \
         "(install libmgba-dev gcc-arm-none-eabi binutils-arm-none-eabi)"
    exit 0
fi

source scripts/swarmrun-root.sh

# stdbuf preloads its library ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

echo "== swarmrun, 4 runners: the emulator executor on the ARM test ROM (romtest/rom)"
start=$(date +%s%N)
status=0
(cd "$root" && MAKEFLAGS=-j4 "$swarmrun" "$executor" objcopy "$rom") || status=$?
end=$(date +%s%N)
echo "== swarmrun exit status: $status (1 expected: the ROM's deliberate failure), $(( (end - start) / 1000000 )) ms"
[ "$status" -eq 1 ]

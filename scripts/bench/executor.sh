#!/usr/bin/env bash
# The executor's cost: the project's 33-test ROM run whole, by this tree's executor and by
# the one of the baseline revision (each with the ROM built on its own kit), strictly
# alternated, with the CPU time of each run and the ratio pair by pair; the same for an
# ordinary run of swarmrun with four runners, all its processes counted; then listing the
# tests of a ROM of 1,000 tests. Needs the real-emulator packages.
set -euo pipefail

cd "$(dirname "$0")/../.."
top=$PWD
build=$(cd "${BUILD:-build}" && pwd)
executor="$build/romtest/romtest-executor"
rom="$build/romtest/romtest_unfiltered.elf"
if [ ! -x "$executor" ] || ! command -v arm-none-eabi-gcc >/dev/null; then
    echo "== executor: skipped (no real-emulator build)"
    exit 0
fi
# The revision before the executor scheduled the tests itself.
baseline=${EXECUTOR_BASELINE:-8206f15}
runs=${EXECUTOR_RUNS:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rom_flags=(-mcpu=arm7tdmi -mthumb -ffreestanding -nostdlib -std=gnu11 -O2 -g -fno-toplevel-reorder
    -fno-tree-loop-distribute-patterns)
# build_rom TREE OUTPUT SOURCES...: the kit of TREE and the sources, as the build links them.
build_rom() {
    local tree=$1 output=$2 kit=$1/romtest/rom/kit
    shift 2
    arm-none-eabi-gcc "${rom_flags[@]}" -I"$kit" -T "$kit/rom.ld" "$kit/crt0.s" "$kit/test_runner.c" \
        "$kit/debug_log.c" "$kit/memory.c" "$@" -lgcc -o "$output"
}

# cpu COMMAND...: the user and system seconds of one run, summed, to the microsecond.
cpu() {
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.4f" % (usage.ru_utime + usage.ru_stime))' "$@"
}

echo "== executor: the 33-test ROM, $runs runs each, this tree against $baseline"
if git cat-file -e "$baseline^{commit}" 2>/dev/null; then
    mkdir "$work/before"
    git archive "$baseline" romtest/executor romtest/rom VERSION | tar -x -C "$work/before"
    make -s -C "$work/before/romtest/executor" >/dev/null
    (cd "$work/before" && build_rom . "$work/before.elf" $(ls romtest/rom/*.c romtest/rom/game/*.c | sort))
    before=("$work/before/romtest/executor/romtest-executor" -l15 -ClogLevel.gba.dma=16 -Rr0 "$work/before.elf")
    after=("$executor" -l15 -ClogLevel.gba.dma=16 -Rr0 "$rom")
    for ((i = 0; i < runs; i++)); do
        echo "$(cpu "${before[@]}") $(cpu "${after[@]}")"
    done >"$work/pairs"
    sort -n -k1 "$work/pairs" | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "   before: median %.4f s CPU, %.2f ms a test\n", $1, $1 * 1000 / 33 }'
    sort -n -k2 "$work/pairs" | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "   after:  median %.4f s CPU, %.2f ms a test\n", $2, $2 * 1000 / 33 }'
    awk '{ print $2 / $1 }' "$work/pairs" | sort -n |
        awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "   after / before, pair by pair: median %.3f (target: at most 1.02)\n", $1 }'

    echo "== swarmrun -j4 over the 33-test ROM, $runs runs each, this tree against $baseline"
    git archive "$baseline" tools/swarmrun tools/symset | tar -x -C "$work/before"
    make -s -C "$work/before/tools/swarmrun" >/dev/null
    make -s -C "$work/before/tools/symset" >/dev/null
    for side in before after; do
        mkdir -p "$work/root-$side/tools/symset"
    done
    ln -s "$work/before/tools/symset/symset" "$work/root-before/tools/symset/symset"
    ln -s "$top/tools/symset/symset" "$work/root-after/tools/symset/symset"
    for ((i = 0; i < runs; i++)); do
        echo "$(cd "$work/root-before" && MAKEFLAGS=-j4 cpu "$work/before/tools/swarmrun/swarmrun" "${before[0]}" \
            objcopy "$work/before.elf") $(cd "$work/root-after" && MAKEFLAGS=-j4 cpu "$top/tools/swarmrun/swarmrun" \
            "$executor" objcopy "$rom")"
    done >"$work/runs"
    sort -n -k1 "$work/runs" | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "   before: median %.4f s CPU\n", $1 }'
    sort -n -k2 "$work/runs" | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "   after:  median %.4f s CPU\n", $2 }'
    awk '{ print $2 / $1 }' "$work/runs" | sort -n |
        awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "   after / before, pair by pair: median %.3f (target: at most 1.02)\n", $1 }'
else
    echo "   skipped: $baseline is not in this clone's history"
fi

echo "== executor: --list of a ROM of 1,000 tests"
for i in $(seq 1 1000); do printf 'TEST(listed_test_%04d) {}\n' "$i"; done |
    sed '1i #include "test.h"' >"$work/many_tests.c"
build_rom . "$work/many.elf" "$work/many_tests.c"
listed=$("$executor" --list "$work/many.elf" | wc -l)
[ "$listed" -eq 1000 ] || { echo "listed $listed tests, not 1000" >&2; exit 1; }
for ((i = 0; i < runs; i++)); do
    echo "$(cpu "$executor" --list "$work/many.elf") $(cpu "$executor" --version)"
done >"$work/list"
sort -n -k1 "$work/list" | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "   median %.4f s CPU", $1 }'
sort -n -k2 "$work/list" | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf ", of which starting the program (--version) %.4f s\n", $2 }'

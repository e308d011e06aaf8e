#!/usr/bin/env bash
# swarmrun's cost of reading, parsing and printing: 8 runners of the stand-in executor,
# each writing 200,000 protocol and output lines as fast as it can, against the same
# executors run by xargs -P8 with their output piped through cat to /dev/null.
set -euo pipefail

cd "$(dirname "$0")/../.."

source scripts/swarmrun-root.sh
work=$(mktemp -d)
temporary+=("$work")

# Each runner plays one test 50,000 times: four lines a test.
{
    echo "@repeat 50000"
    for i in 0 1 2 3 4 5 6 7; do
        printf '@test\nGBA Debug: :Nbench test %d\nGBA Debug: :Ltest/bench.c:%d\n' "$i" "$i"
        printf 'GBA: log line at <0x8000120>\nGBA Debug: :Pok\n'
    done
} >"$work/plan"
export FAKE_EXECUTOR_PLAN="$work/plan"

# The baseline's ROM copies, patched as swarmrun's runners patch theirs.
for i in 0 1 2 3 4 5 6 7; do
    cp "$testrom" "$work/copy$i"
    "$root/tools/symset/symset" "$work/copy$i" gTestRunnerN '\x08' gTestRunnerI "\\x0$i"
done

echo "== swarmrun: 8 runners x 200,000 lines"
(cd "$root" && MAKEFLAGS=-j8 "$cpu_time" swarmrun \
    "$swarmrun" "$fake_executor" objcopy "$testrom") \
    >"$work/out" 2>"$work/swarmrun.time"
cat "$work/swarmrun.time"
results=$(grep -c '^\[' "$work/out")
logs=$(grep -c '^log line at <TestFunc+0x20>$' "$work/out")
echo "   result lines $results, log lines $logs (400000 each expected)"
grep -q "TOTAL.*400000" "$work/out" || { echo "summary does not count 400000 tests" >&2; exit 1; }
[ "$results" -eq 400000 ] && [ "$logs" -eq 400000 ] || { echo "lines lost" >&2; exit 1; }

"$cpu_time" baseline sh -c \
    "ls '$work'/copy* | xargs -P8 -I{} stdbuf -oL '$fake_executor' -l15 -ClogLevel.gba.dma=16 -Rr0 {} | cat >/dev/null" \
    2>"$work/baseline.time"
cat "$work/baseline.time"
awk '{ wall[$1] = $3 } END { printf "   swarmrun wall / baseline wall = %.2f (target: at most 1.25)\n", wall["swarmrun"] / wall["baseline"] }' \
    "$work/swarmrun.time" "$work/baseline.time"

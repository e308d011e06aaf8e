#!/usr/bin/env bash
# swarmrun's cost for one very long line: a runner writes a single 400 MB line, which arrives
# in many reads; each byte must be searched for the line feed once, not once per read. Against
# the same executor writing the line straight to /dev/null, and through a pipe to a plain reader.
set -euo pipefail

cd "$(dirname "$0")/../.."

source scripts/swarmrun-root.sh
work=$(mktemp -d)
temporary+=("$work")

bytes=400000000
printf '@fill %d\n\n' "$bytes" >"$work/plan"
export FAKE_EXECUTOR_PLAN="$work/plan"

# The baseline's ROM copy, patched as swarmrun's single runner patches its own.
cp "$testrom" "$work/copy"
"$root/tools/symset/symset" "$work/copy" gTestRunnerN '\x01' gTestRunnerI '\x00'

# The line must come through whole: its bytes, its line feed, and the summary after it.
summary=$'\nNo tests found.\n\n'
shown=$(cd "$root" && MAKEFLAGS=-j1 "$swarmrun" "$fake_executor" objcopy "$testrom" | wc -c)
[ "$shown" -eq $((bytes + 1 + ${#summary})) ] || { echo "swarmrun wrote $shown bytes" >&2; exit 1; }

echo "== swarmrun: one line of $bytes bytes"
(cd "$root" && MAKEFLAGS=-j1 "$cpu_time" swarmrun \
    "$swarmrun" "$fake_executor" objcopy "$testrom") \
    >/dev/null 2>"$work/swarmrun.time"
cat "$work/swarmrun.time"

executor=(stdbuf -oL "$fake_executor" -l15 -ClogLevel.gba.dma=16 -Rr0 "$work/copy")
"$cpu_time" baseline "${executor[@]}" >/dev/null 2>"$work/baseline.time"
cat "$work/baseline.time"
# Writing to /dev/null costs the stand-in executor next to nothing; a plain reader of the pipe
# shows what moving the bytes through a pipe costs alone.
"$cpu_time" piped sh -c '"$@" | dd bs=64k of=/dev/null status=none' sh "${executor[@]}" \
    2>"$work/piped.time"
cat "$work/piped.time"
awk '{ wall[$1] = $3 }
     END {
         printf "   swarmrun wall / baseline wall = %.2f (target: at most 2)\n", wall["swarmrun"] / wall["baseline"]
         printf "   swarmrun wall / piped wall = %.2f\n", wall["swarmrun"] / wall["piped"]
     }' "$work/swarmrun.time" "$work/baseline.time" "$work/piped.time"

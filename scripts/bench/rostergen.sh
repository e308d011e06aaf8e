#!/usr/bin/env bash
# rostergen on a large generated party source (10,000 trainers, six members each, every
# key in use), beside two reference points over the same bytes: the C preprocessor
# (`cpp -P`, which the game's build already runs over the party source) and `cat`
# copying rostergen's own output to the same folder (the floor: those bytes must be
# written anyway). Then rostergen on the same source with one error in every trainer,
# 10,000 diagnostics, against the clean source. Reports the best wall time and the best processor time of five runs,
# side by side, and the peak memory. On a loaded machine the wall times carry the wait for
# a core, so the targets are also shown by processor time, which that wait does not inflate.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The plain build places the tool in tools/rostergen; the sanitizer build keeps it in $BUILD.
rostergen=tools/rostergen/rostergen
[ -x "${BUILD:-build}/tools/rostergen/rostergen" ] && rostergen="${BUILD:-build}/tools/rostergen/rostergen"
dir="${BUILD:-build}/bench/rostergen"
mkdir -p "$dir"
awk -f scripts/bench/rostergen-source.awk > "$dir/trainers.party"
awk -v errors=1 -f scripts/bench/rostergen-source.awk > "$dir/errors.party"

# measure NAME STATUS COMMAND...: over five runs, each of which must end with exit status
# STATUS, the best wall time and the best processor time (user + system) in seconds, and
# the peak resident memory in KiB.
measure() {
    local name=$1 expected=$2 best="" best_cpu="" rss=0
    shift 2
    for _ in 1 2 3 4 5; do
        local start end status=0
        start=$(date +%s%N)
        /usr/bin/time -f '%M %U %S' -o "$dir/time.txt" "$@" 2>/dev/null || status=$?
        end=$(date +%s%N)
        if [ "$status" -ne "$expected" ]; then
            echo "$name: exit status $status, expected $expected" >&2
            exit 1
        fi
        read -r kib user system < <(tail -n 1 "$dir/time.txt")
        best=$(awk -v ns=$((end - start)) -v best="$best" \
            'BEGIN { s = ns / 1e9; printf "%.3f", (best == "" || s < best) ? s : best }')
        best_cpu=$(awk -v s="$(awk -v u="$user" -v k="$system" 'BEGIN { print u + k }')" -v best="$best_cpu" \
            'BEGIN { printf "%.2f", (best == "" || s < best) ? s : best }')
        [ "$kib" -gt "$rss" ] && rss=$kib
    done
    echo "$name $best $best_cpu $rss"
}

{
    measure rostergen 0 "$rostergen" -o "$dir/trainers.h" "$dir/trainers.party"
    measure cpp 0 cpp -P "$dir/trainers.party" -o "$dir/cpp.out"
    measure cat 0 sh -c 'exec cat "$0" > "$1"' "$dir/trainers.h" "$dir/cat.h"
    measure errors 1 "$rostergen" -o "$dir/errors.h" "$dir/errors.party"
} > "$dir/results.txt"

awk -v source="$(stat -c %s "$dir/trainers.party")" -v fragment="$(stat -c %s "$dir/trainers.h")" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" '
    { seconds[$1] = $2; cpu[$1] = $3; kib[$1] = $4 }
    END {
        mb = 1000 * 1000
        printf "rostergen benchmark: source %.1f MB, fragment %.1f MB (load average %s)\n",
               source / mb, fragment / mb, load
        printf "  %-22s %12s %12s %14s\n", "", "best wall", "best cpu", "peak memory"
        split("rostergen cpp cat errors", order, " ")
        label["rostergen"] = "rostergen"
        label["cpp"] = "cpp -P (same source)"
        label["cat"] = "cat (same output)"
        label["errors"] = "rostergen, 10k errors"
        for (i = 1; i <= 4; i++) {
            n = order[i]
            printf "  %-22s %10.3f s %10.2f s %11.1f MB\n", label[n], seconds[n], cpu[n], kib[n] * 1024 / mb
        }
        speedup = seconds["cpp"] / seconds["rostergen"]
        floor = seconds["rostergen"] / seconds["cat"]
        limit = 5 * source + 16 * 1024 * 1024
        cpu_speedup = cpu["cpp"] / cpu["rostergen"]
        cpu_floor = cpu["cat"] > 0 ? sprintf("%6.1fx", cpu["rostergen"] / cpu["cat"]) : "   n/a"
        errors = seconds["errors"] / seconds["rostergen"]
        cpu_errors = cpu["rostergen"] > 0 ? sprintf("%6.1fx", cpu["errors"] / cpu["rostergen"]) : "   n/a"
        printf "targets (wall time; by processor time in brackets):\n"
        printf "  at least 10x faster than cpp -P     %6.1fx      %-8s (%.1fx)\n", speedup,
               (speedup >= 10 ? "met" : "NOT met"), cpu_speedup
        printf "  within 3x the cat floor             %6.1fx      %-8s (%s)\n", floor, (floor <= 3 ? "met" : "NOT met"),
               cpu_floor
        printf "  peak memory below %.1f MB        %6.1f MB   %s\n", limit / mb, kib["rostergen"] * 1024 / mb,
               (kib["rostergen"] * 1024 < limit ? "met" : "NOT met")
        printf "  10k errors within 3x the clean run  %6.1fx      %-8s (%s)\n", errors,
               (errors <= 3 ? "met" : "NOT met"), cpu_errors
    }' "$dir/results.txt"

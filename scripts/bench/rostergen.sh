#!/usr/bin/env bash
# rostergen on a large generated party source (10,000 trainers, six members each, every
# key in use), beside two reference points over the same bytes: the C preprocessor
# (`cpp -P`, which the game's build already runs over the party source) and `cat`
# copying rostergen's own output to the same folder (the floor: those bytes must be
# written anyway). Then rostergen on the same source with one error in every trainer,
# 10,000 diagnostics, against the clean source.
#
# The four commands run in turn, round after round (ROUNDS, default 5), so that a machine
# whose load drifts during the benchmark weighs on all of them alike. Each ratio is taken
# round by round and the median of those is shown, beside the best and the median time of
# each command and its peak memory. On a loaded machine the wall times carry the wait for
# a core, so the targets are also shown by processor time, which that wait does not inflate.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The plain build places the tool in tools/rostergen; the sanitizer build keeps it in $BUILD.
rostergen=tools/rostergen/rostergen
[ -x "${BUILD:-build}/tools/rostergen/rostergen" ] && rostergen="${BUILD:-build}/tools/rostergen/rostergen"
dir="${BUILD:-build}/bench/rostergen"
rounds=${ROUNDS:-5}
mkdir -p "$dir"
awk -f scripts/bench/rostergen-source.awk > "$dir/trainers.party"
awk -v errors=1 -f scripts/bench/rostergen-source.awk > "$dir/errors.party"

# measure ROUND NAME STATUS OUTPUT COMMAND...: runs the command once, its standard output
# to the file OUTPUT and its standard error dropped; it must end with exit status STATUS.
# Prints a line: the round, the name, the wall time and the processor time (user +
# system) in seconds. Timed by the shell itself, to the millisecond: a timing program
# around the command would add its own start to every figure, a good part of cat's.
measure() {
    local round=$1 name=$2 expected=$3 output=$4 status=0 TIMEFORMAT='%3R %3U %3S'
    shift 4
    { time "$@" >"$output" 2>/dev/null; } 2>"$dir/time.txt" || status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "$name: exit status $status, expected $expected" >&2
        exit 1
    fi
    read -r wall user system <"$dir/time.txt"
    awk -v r="$round" -v n="$name" -v w="$wall" -v u="$user" -v s="$system" \
        'BEGIN { printf "%d %s %.3f %.3f\n", r, n, w, u + s }'
}

# peak NAME STATUS OUTPUT COMMAND...: the command's peak resident memory in KiB, from a run
# of its own.
peak() {
    local name=$1 expected=$2 output=$3 status=0
    shift 3
    /usr/bin/time -f '%M' -o "$dir/peak.txt" "$@" >"$output" 2>/dev/null || status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "$name: exit status $status, expected $expected" >&2
        exit 1
    fi
    echo "peak $name $(tail -n 1 "$dir/peak.txt")"
}

rostergen_run=("$rostergen" -o "$dir/trainers.h" "$dir/trainers.party")
cpp_run=(cpp -P "$dir/trainers.party" -o "$dir/cpp.out")
errors_run=("$rostergen" -o "$dir/errors.h" "$dir/errors.party")
# Round 0, not counted, leaves every output in place: each counted run then replaces an
# output, as a game's build does, and finds the source in the page cache.
{
    for round in $(seq 0 "$rounds"); do
        measure "$round" rostergen 0 /dev/null "${rostergen_run[@]}"
        measure "$round" cpp 0 /dev/null "${cpp_run[@]}"
        measure "$round" cat 0 "$dir/cat.h" cat "$dir/trainers.h"
        measure "$round" errors 1 /dev/null "${errors_run[@]}"
    done
    peak rostergen 0 /dev/null "${rostergen_run[@]}"
    peak cpp 0 /dev/null "${cpp_run[@]}"
    peak cat 0 "$dir/cat.h" cat "$dir/trainers.h"
    peak errors 1 /dev/null "${errors_run[@]}"
} >"$dir/results.txt"

awk -v source="$(stat -c %s "$dir/trainers.party")" -v fragment="$(stat -c %s "$dir/trainers.h")" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" -v rounds="$rounds" '
    function sort(a, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
                t = a[j]; a[j] = a[j - 1]; a[j - 1] = t
            }
    }
    function median(a, n) {
        sort(a, n)
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    # The median over the rounds of the ratio of command a to command b; "n/a" when b took
    # no measurable time in some round.
    function ratio(times, a, b,    r, q) {
        for (r = 1; r <= rounds; r++) {
            if (times[b, r] <= 0)
                return "n/a"
            q[r] = times[a, r] / times[b, r]
        }
        return median(q, rounds)
    }
    function shown(x) { return x == "n/a" ? "   n/a" : sprintf("%6.1fx", x) }
    function row(name, label,    r, w, c, w_median, c_median) {
        for (r = 1; r <= rounds; r++) {
            w[r] = wall[name, r]
            c[r] = cpu[name, r]
        }
        # median() sorts, so the best is first afterwards.
        w_median = median(w, rounds)
        c_median = median(c, rounds)
        printf "  %-22s %9.3f s %9.3f s %8.3f s %8.3f s %9.1f MB\n", label, w_median, w[1], c_median, c[1],
               peak[name] * 1024 / mb
    }
    $1 == "peak" { peak[$2] = $3; next }
    $1 == 0 { next }
    {
        wall[$2, $1] = $3
        cpu[$2, $1] = $4
    }
    END {
        mb = 1000 * 1000
        printf "rostergen benchmark: source %.1f MB, fragment %.1f MB, %d rounds (load average %s)\n",
               source / mb, fragment / mb, rounds, load
        printf "  %-22s %11s %11s %10s %10s %12s\n", "", "wall median", "best", "cpu median", "best",
               "peak memory"
        row("rostergen", "rostergen")
        row("cpp", "cpp -P (same source)")
        row("cat", "cat (same output)")
        row("errors", "rostergen, 10k errors")
        speedup = ratio(wall, "cpp", "rostergen")
        cpu_speedup = ratio(cpu, "cpp", "rostergen")
        floor = ratio(wall, "rostergen", "cat")
        cpu_floor = ratio(cpu, "rostergen", "cat")
        errors = ratio(wall, "errors", "rostergen")
        cpu_errors = ratio(cpu, "errors", "rostergen")
        limit = 3 * source
        printf "targets (median of the rounds'"'"' ratios, by wall time; by processor time in brackets):\n"
        printf "  at least 10x faster than cpp -P     %s      %-8s (%s)\n", shown(speedup),
               (speedup != "n/a" && speedup >= 10 ? "met" : "NOT met"), shown(cpu_speedup)
        printf "  within 3x the cat floor             %s      %-8s (%s)\n", shown(floor),
               (floor != "n/a" && floor <= 3 ? "met" : "NOT met"), shown(cpu_floor)
        printf "  peak memory at most 3x the source   %6.1f MB   %s\n", peak["rostergen"] * 1024 / mb,
               (peak["rostergen"] * 1024 <= limit ? "met" : "NOT met")
        printf "  10k errors within 3x the clean run  %s      %-8s (%s)\n", shown(errors),
               (errors != "n/a" && errors <= 3 ? "met" : "NOT met"), shown(cpu_errors)
    }' "$dir/results.txt"

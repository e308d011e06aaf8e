#!/usr/bin/env bash
# Builds the libFuzzer targets (tools/<tool>/fuzz/<name>.cpp, target <tool>_<name>) with clang
# in build-fuzz/ and runs each for FUZZ_SECONDS (default 60), FUZZ_JOBS at a time (default 2);
# FUZZ_TARGETS names a subset. A target's working corpus, build-fuzz/corpus/<target>, outlives
# the run; its seeds are laid anew each time: tools/<tool>/fuzz/seeds/<name>/, the examples and
# golden sources for rostergen, the test ROMs linked by this build for the ELF readers. A crash,
# leak, timeout or exhausted memory fails the run, which then shows the report and the input
# in hexadecimal.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-2}
build=build-fuzz

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DFUZZ=ON -DBUILD_TESTING=OFF \
    -DWERROR="${WERROR:-0}" >/dev/null
cmake --build "$build" --target fuzz -j "$(nproc)" >/dev/null

roms=("$build"/testsupport/testrom.elf "$build"/romtest/*.elf)

# For a target: the longest input worth trying (0 leaves it to the fuzzer: the longest seed)
# and its seeds beside its own folder. The text formats are line based: a few kilobytes hold
# every construct, and longer inputs only slow each try.
settings() {
    case $1 in
    rostergen_source) max_len=4096 extra=(examples/*.party tools/rostergen/tests/testdata/*.party) ;;
    swarmrun_fprint_buffer | swarmrun_handle_read) max_len=4096 extra=() ;;
    swarmrun_symbol_table | symset_elf_reader | symset_patcher) max_len=0 extra=("${roms[@]}") ;;
    *)
        echo "fuzz: no settings for $1 in $0" >&2
        exit 1
        ;;
    esac
}

run_target() {
    local target=$1 tool=${1%%_*} name=${1#*_}
    local seeds=$build/seeds/$target artifacts=$build/artifacts/$target
    rm -rf "$seeds" "$artifacts"
    mkdir -p "$seeds" "$artifacts" "$build/corpus/$target" "$build/logs"
    local files=(tools/"$tool"/fuzz/seeds/"$name"/* "${extra[@]}")
    [ ${#files[@]} -gt 0 ] && cp "${files[@]}" "$seeds"/
    local options=(-max_total_time="$seconds" -timeout=25 -print_final_stats=1 -artifact_prefix="$artifacts/")
    [ "$max_len" -gt 0 ] && options+=(-max_len="$max_len")
    [ -f tools/"$tool"/fuzz/"$name".dict ] && options+=(-dict=tools/"$tool"/fuzz/"$name".dict)
    local status=0
    "$build/fuzz/$target" "${options[@]}" "$build/corpus/$target" "$seeds" >"$build/logs/$target.log" 2>&1 ||
        status=$?
    echo "$status" >"$build/logs/$target.status"
}

# The figures of a finished run: runs, runs a second, coverage, features and corpus size.
summary() {
    awk -v target="$1" '
        /^stat::number_of_executed_units:/ { runs = $2 }
        /^stat::average_exec_per_sec:/ { rate = $2 }
        / cov: / {
            for (i = 1; i < NF; i++) {
                if ($i == "cov:") cov = $(i + 1)
                if ($i == "ft:") ft = $(i + 1)
                if ($i == "corp:") { corpus = $(i + 1); sub("/.*", "", corpus) }
            }
        }
        END { printf "  %-24s %11s runs %8s/s  cov %5s  ft %6s  corpus %5s\n", target, runs, rate, cov, ft, corpus }
    ' "$build/logs/$1.log"
}

# The fuzzer's report and every input it kept for the failure, in hexadecimal (od -An -tx1 -v;
# `xxd -r -p` turns such a dump back into the file).
show_failure() {
    local target=$1
    echo "fuzz: $target failed (status $(cat "$build/logs/$target.status")); its report:"
    sed -n '/==[0-9]*==ERROR\|^ERROR: libFuzzer\|runtime error\|^==[0-9]*== ERROR/,$p' "$build/logs/$target.log" |
        head -n 120
    for input in "$build/artifacts/$target"/*; do
        case ${input##*/} in slow-unit-*) continue ;; esac
        echo "fuzz: input $input ($(stat -c %s "$input") bytes), rerun with $build/fuzz/$target $input:"
        od -An -tx1 -v "$input"
    done
}

targets=()
for source in tools/*/fuzz/*.cpp; do
    tool=${source#tools/}
    target=${tool%%/*}_$(basename "$source" .cpp)
    if [ -z "${FUZZ_TARGETS:-}" ] || [[ " $FUZZ_TARGETS " == *" $target "* ]]; then
        targets+=("$target")
    fi
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no target matches FUZZ_TARGETS='${FUZZ_TARGETS:-}'" >&2
    exit 1
fi

echo "fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
    settings "$target"
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait

failed=0
for target in "${targets[@]}"; do
    summary "$target"
done
for target in "${targets[@]}"; do
    if [ "$(cat "$build/logs/$target.status")" != 0 ]; then
        show_failure "$target"
        failed=1
    fi
done
exit $failed

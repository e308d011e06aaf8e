#!/usr/bin/env bash
# The four folder builds as a game starts them: examples/game/ copied out of the tree, the tools
# put into it by scripts/add-tools, then `make -j2 tools` from nothing built, with g++ and make
# alone. Each folder's own Makefile (one translation unit a tool, help.cpp apart, -O2) is
# measured against the same folders built one object per source with -O2 -g, which a
# GNUmakefile written here stands for (make reads it before the Makefile). Runs alternate
# between the two; the medians of the wall time and of the processor time (user + system,
# which a wait for a core does not inflate) are shown. BENCH_RUNS sets the runs of each
# (default 3).
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${BENCH_RUNS:-3}
# The executor needs the emulator library, an optional package.
if ! echo '#include <mgba/flags.h>' | g++ -E -x c++ - >/dev/null 2>&1; then
    echo "== folder builds: skipped, without libmgba-dev"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folders=(rostergen swarmrun symset romtest-executor)

# One object per source, each compiled by a g++ of its own.
cat >"$work/GNUmakefile" <<'EOF'
CXXFLAGS ?= -O2 -g
override CXXFLAGS += -std=c++20 -Wall -Wextra
SOURCES := $(filter-out %_test.cpp,$(wildcard *.cpp))
OBJECTS := $(SOURCES:%.cpp=obj/%.o)
$(PROGRAM): $(OBJECTS)
	$(CXX) $(CXXFLAGS) $(LDFLAGS) -o $@ $(OBJECTS) $(LDLIBS)
obj/%.o: %.cpp | obj
	$(CXX) $(CPPFLAGS) $(CXXFLAGS) -c -o $@ $<
obj:
	mkdir -p $@
EOF

# build LAYOUT: a fresh game, its four tools built with make -j2; appends "wall cpu" to
# $work/LAYOUT.
build() {
    local game=$work/game
    rm -rf "$game"
    cp -R examples/game "$game"
    scripts/add-tools "$game" >/dev/null
    if [ "$1" = per-source ]; then
        for folder in "${folders[@]}"; do
            local program=$folder libs=
            [ "$folder" = romtest-executor ] && libs=-lmgba
            { echo "PROGRAM := $program"; echo "LDLIBS += $libs"; cat "$work/GNUmakefile"; } \
                >"$game/tools/$folder/GNUmakefile"
        done
    fi
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time.txt" env -i PATH="$PATH" make -s -C "$game" -j2 tools >/dev/null
    end=$(date +%s%N)
    read -r user system <"$work/time.txt"
    awk -v ns=$((end - start)) -v u="$user" -v s="$system" 'BEGIN { printf "%.2f %.2f\n", ns / 1e9, u + s }' \
        >>"$work/$1"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "== the four tools' folder builds in a fresh game, make -j2 tools ($runs runs each, alternated)"
for _ in $(seq "$runs"); do
    build per-source
    build unit
done
printf '%-34s %10s %10s\n' "" "wall s" "cpu s"
for layout in per-source unit; do
    label="one object per source, -O2 -g"
    [ "$layout" = unit ] && label="one unit a tool, -O2"
    printf '%-34s %10s %10s\n' "$label" "$(cut -d' ' -f1 "$work/$layout" | median)" \
        "$(cut -d' ' -f2 "$work/$layout" | median)"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# rostergen on the bundled examples: the realistic party source becomes a C fragment
# that gcc accepts inside a trainer table; the broken one shows its diagnostics and
# writes nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The plain build places the tool in tools/rostergen; the sanitizer build keeps it in $BUILD.
rostergen=tools/rostergen/rostergen
[ -x "${BUILD:-build}/tools/rostergen/rostergen" ] && rostergen="${BUILD:-build}/tools/rostergen/rostergen"
out="${BUILD:-build}/demo"
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out/trainers.h" "$out/broken.h"

echo "== rostergen -o $out/trainers.h examples/trainers.party"
"$rostergen" -o "$out/trainers.h" examples/trainers.party
echo "exit status 0: $(grep -c '^    \[DIFFICULTY' "$out/trainers.h") trainers," \
     "$(grep -c '\.species = ' "$out/trainers.h") party members, $(wc -c < "$out/trainers.h") bytes"
echo "-- the first trainer with a party:"
awk '/\[TRAINER_ODA\]/ { show = 1; print previous } show { print } show && /^    },$/ { exit }
     { previous = $0 }' "$out/trainers.h"

echo
echo "== gcc -std=gnu11 -Wall -Werror -fsyntax-only on the fragment in a trainer table"
gcc -std=gnu11 -Wall -Werror -fsyntax-only -DTRAINER_FRAGMENT="\"$out/trainers.h\"" \
    examples/c/trainer_table.c
echo "accepted"

echo
echo "== rostergen -o $out/broken.h examples/broken.party"
status=0
"$rostergen" -o "$out/broken.h" examples/broken.party 2>&1 || status=$?
if [ -e "$out/broken.h" ]; then
    echo "unexpected: $out/broken.h was written" >&2
    exit 1
fi
echo "exit status $status, nothing written"
[ "$status" -eq 1 ]

#!/usr/bin/env bash
# The game's pipeline, as the build runs it: rostergen turns examples/trainers.party into
# the trainer fragment, arm-none-eabi-gcc builds the trainer table that includes it
# (examples/c) with its tests on the test kit, and swarmrun runs that ROM on the real
# emulator. The build (romtest/CMakeLists.txt) made the fragment and the ROM, and make check
# runs the same ROM; this shows the build's commands and what they made, then runs the ROM.
set -euo pipefail

cd "$(dirname "$0")/../.."
demo=pipeline
rom=trainers.elf
rom_words="trainer ROM"
source scripts/emulator-demo.sh

# Line $1 of the build's commands, with the project root's paths made relative and the
# compiler found on the PATH, wrapped.
command_line() {
    sed -n "$1p" "$build/romtest/trainers.commands" |
        sed -e "s|=$PWD/=|=\$PWD/=|" -e "s|$PWD/||g" -e 's|^[^ ]*/arm-none-eabi-gcc |arm-none-eabi-gcc |' |
        awk '{ line = "$"; for (i = 1; i <= NF; i++) {
                   if (length(line) + length($i) > 96) { print line " \\"; line = "   " }
                   line = line " " $i }
               print line }'
}
relative() { echo "${1#"$PWD/"}"; }

fragment=$build/romtest/fragment/trainers.h
echo "== 1. rostergen: the party source becomes the trainer fragment (run from the project root)"
command_line 1
echo "-- $(relative "$fragment"): $(grep -c '^    \[DIFFICULTY' "$fragment") trainers," \
     "$(grep -c '\.species = ' "$fragment") party members; Wen's first member, the form Shardback-Tide:"
awk '/\[TRAINER_WEN\]/ { show = 1 } show { print } show && /^            },$/ && ++closed == 2 { exit }' "$fragment"

echo
echo "== 2. arm-none-eabi-gcc: the trainer table around the fragment, with its tests, on the test kit"
command_line 2
tests=$(kept_tests "$rom")
if [ -z "$tests_prefix" ]; then
    echo "-- $(relative "$rom"): the $(echo "$tests" | grep -c .) tests of examples/c/trainer_table_test.c" \
         "(TESTS is empty, and tests_prefix.h with it: every test runs)"
elif [ -n "$tests" ]; then
    echo "-- $(relative "$rom"), built with TESTS=$tests_prefix: it runs only the tests whose names" \
         "begin with '$tests_prefix':" $tests
else
    echo "-- $(relative "$rom"), built with TESTS=$tests_prefix: no test name begins with" \
         "'$tests_prefix', so it runs none"
fi

echo
echo "== 3. swarmrun: the ROM on the real emulator in 4 runners, from the project root"
echo "\$ MAKEFLAGS=-j4 tools/swarmrun/swarmrun $(relative "$executor") objcopy $(relative "$rom")"
status=0
(cd "$root" && MAKEFLAGS=-j4 "$swarmrun" "$executor" objcopy "$rom") || status=$?
reason="the trainer table's tests pass"
if [ -z "$tests" ]; then
    reason="no test runs"
fi
echo "== swarmrun exit status: $status (0 expected: $reason)"
[ "$status" -eq 0 ]

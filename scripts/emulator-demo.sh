# Sourced by the demos on the real emulator, from the project root, with demo (its name),
# rom (the ROM's file name in the romtest build folder) and rom_words (how to name it) set.
# Ends the demo with one line when the build has no executor or no such ROM, as when the
# emulator packages were missing; otherwise sets executor, rom (its path), what
# swarmrun-root.sh sets, and tests_prefix, the TESTS prefix the build compiled into the
# game's test ROMs (empty: they keep every test). kept_tests ROM lists the names of ROM's
# tests that the prefix keeps, in ROM order, from the test registry's symbols.
build=$(cd "${BUILD:-build}" && pwd)
executor=$build/romtest/romtest-executor
rom=$build/romtest/$rom
if [ ! -x "$executor" ] || [ ! -f "$rom" ]; then
    echo "== $demo demo skipped: no executor and $rom_words in $build/romtest" \
         "(install libmgba-dev gcc-arm-none-eabi binutils-arm-none-eabi)"
    exit 0
fi

source scripts/swarmrun-root.sh

# stdbuf preloads its library ahead of the sanitizer runtime of a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

tests_prefix=$(sed -n 's/^TESTS:[A-Z]*=//p' "$build/CMakeCache.txt")

kept_tests() {
    arm-none-eabi-objdump -t "$1" | sort |
        PREFIX="$tests_prefix" awk 'NF >= 3 && $(NF-2) == ".tests" && $NF ~ /_entry$/ {
            name = substr($NF, 1, length($NF) - 6)
            if (substr(name, 1, length(ENVIRON["PREFIX"])) == ENVIRON["PREFIX"]) print name
        }'
}

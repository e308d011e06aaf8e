#!/usr/bin/env bash
# The example game as a developer sets it up, once for the tests that copy it: examples/game/
# copied out of the tree, the tools put into it by scripts/add-tools as the README says, and
# the tools and the test ROM built there by its own Makefile, in an environment of its own.
#   example_game_setup.sh TOOLS_ROOT GAME_DIR
set -euo pipefail
root=$1
game=$2
rm -rf "$game"
mkdir -p "$(dirname "$game")"
cp -R "$root/examples/game" "$game"
"$root/scripts/add-tools" "$game"
env -i PATH="$PATH" make -C "$game" -j2 tools all

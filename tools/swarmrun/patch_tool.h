// The patch tool, which swarmrun runs by its path from the folder it runs in: the game's root.
#pragma once

// Run from the game's root, never searched on PATH.
constexpr char symset_path[] = "tools/symset/symset";

// When the patch tool cannot be run from the current folder, says on standard error which folder
// that is and that swarmrun runs from the game's root: the runners' own lines say only that the
// tool failed.
void explain_missing_patch_tool();

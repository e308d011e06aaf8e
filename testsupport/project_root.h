// A fake project root: a temporary folder holding the patch tool at tools/symset/symset, where
// swarmrun, run from the root as a game's build runs it, looks for it.
#pragma once

#include <string>

#include "temp_dir.h"

struct ProjectRoot : TempDir {
    // The patch tool is the symset this tree built.
    ProjectRoot();
    // tools/symset/symset links to patch_tool; an empty one leaves it missing.
    explicit ProjectRoot(const std::string &patch_tool);
};

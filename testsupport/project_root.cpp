/*
 * Lays out tools/symset inside the temporary folder that TempDir has already made, since base
 * constructors run first.
 */
#include "project_root.h"

ProjectRoot::ProjectRoot() : ProjectRoot(SYMSET_BIN) {}

ProjectRoot::ProjectRoot(const std::string &patch_tool)
{
    std::filesystem::create_directories(path / "tools/symset");
    if (!patch_tool.empty())
        std::filesystem::create_symlink(patch_tool, path / "tools/symset/symset");
}

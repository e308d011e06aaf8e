// Where a folder built alone takes the tools' version from: VERSION in the folder (a game's
// copy has one), else the top of the tools' own tree, never a game's own VERSION. Each folder's
// Makefile compiles help.cpp, whose object then holds the --version text.

#include "testsupport/program.h"
#include "testsupport/temp_dir.h"
#include "testsupport/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Folder {
    std::string path;  // in the tools' tree, and so in the copies
    std::string name;  // of the program
};

const Folder folders[] = {
    {"tools/rostergen", "rostergen"},
    {"tools/swarmrun", "swarmrun"},
    {"tools/symset", "symset"},
    {"romtest/executor", "romtest-executor"},
};

// The --version text compiled into the folder's help.o, in a tree of `top_files` (name, text).
std::string version_built(const Folder &folder,
                          const std::vector<std::pair<std::string, std::string>> &top_files,
                          const std::string &folder_version = "")
{
    TempDir tree;
    for (const auto &[name, text] : top_files)
        tree.write(name, text);
    const fs::path copy = tree.path / folder.path;
    fs::create_directories(copy.parent_path());
    fs::copy(SOURCE_DIR "/" + folder.path, copy, fs::copy_options::recursive);
    fs::remove_all(copy / "obj");
    if (!folder_version.empty())
        write_file(copy / "VERSION", folder_version);
    Outcome built = run_program({.argv = {"/usr/bin/make", "-s", "-C", copy, "obj/help.o"}});
    EXPECT_EQ(built.status, 0) << built.err;
    const std::string object = read_file(copy / "obj/help.o");
    for (const std::string &version : {folder.name + " 7.8.9\n", folder.name + " 1.2.3\n",
                                       folder.name + " 9.9.9\n", folder.name + ": version unknown"})
        if (object.find(version) != std::string::npos) {
            // A new VERSION makes the object stale.
            if (!folder_version.empty()) {
                fs::last_write_time(copy / "VERSION",
                                    fs::file_time_type::clock::now() + std::chrono::seconds(2));
                EXPECT_EQ(run_program({.argv = {"/usr/bin/make", "-q", "-C", copy, "obj/help.o"}}).status, 1);
            }
            return version;
        }
    return "";
}

TEST(FolderVersion, FromTheFolderOrTheToolsTreeNeverTheGames)
{
    const std::string tools_project = read_file(SOURCE_DIR "/CMakeLists.txt");
    const std::string game_project = "project(gba_build_tools_fan_game C)\n";
    for (const Folder &folder : folders) {
        SCOPED_TRACE(folder.path);
        EXPECT_EQ(version_built(folder, {{"CMakeLists.txt", tools_project}, {"VERSION", "7.8.9\n"}}),
                  folder.name + " 7.8.9\n");
        EXPECT_EQ(version_built(folder, {{"CMakeLists.txt", game_project}, {"VERSION", "9.9.9\n"}}),
                  folder.name + ": version unknown");
        EXPECT_EQ(version_built(folder, {{"VERSION", "9.9.9\n"}}), folder.name + ": version unknown");
        EXPECT_EQ(
            version_built(folder, {{"CMakeLists.txt", game_project}, {"VERSION", "9.9.9\n"}}, "1.2.3\n"),
            folder.name + " 1.2.3\n");
        EXPECT_EQ(
            version_built(folder, {{"CMakeLists.txt", tools_project}, {"VERSION", "7.8.9\n"}}, "1.2.3\n"),
            folder.name + " 1.2.3\n");
    }
}

}  // namespace

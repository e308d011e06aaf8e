// A tool's folder as a game takes it: copied alone outside the repository, without what a build
// left in it (obj/ and the program), and built there by its own Makefile, with nothing in make's
// environment but PATH to find make and the compiler.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"
#include "temp_dir.h"

struct FolderCopy : TempDir {
    std::filesystem::path folder;   // the copy, by the original's name
    std::filesystem::path program;  // what its Makefile builds, in the folder
    std::vector<std::string> copied;

    // The program is named after the folder unless program_name says otherwise.
    explicit FolderCopy(const std::filesystem::path &original, const std::string &program_name = "");

    // make -C FOLDER arguments...
    Outcome make(const std::vector<std::string> &arguments = {}) const;
    // Every file in the copy, by its path in the folder, sorted.
    std::vector<std::string> files() const;
    // The sources, by file name, that the build in obj/ compiled, sorted.
    std::vector<std::string> compiled() const;
};

// Builds the copy with make and checks the build a game relies on: exactly the sources that CMake
// listed for the same program (one path a line in sources_list) are compiled without a warning, a
// second make finds nothing to do, and a header that changes makes its sources stale.
void build_alone(const FolderCopy &copy, const std::string &sources_list);

// make clean leaves the folder as it was copied.
void expect_clean_leaves_the_copy(const FolderCopy &copy);

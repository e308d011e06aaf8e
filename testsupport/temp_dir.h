// Private folders under /tmp for what a test writes, removed with everything in them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// /tmp/<test program>-XXXXXX, named after the test program so that a folder left behind by a
// test that was killed says whose it is.
struct TempDir {
    std::filesystem::path path;

    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // Writes text to name in the folder and returns its path.
    std::string write(const std::string &name, const std::string &text) const;
    // The same for an executable shell script of body.
    std::string script(const std::string &name, const std::string &body) const;
};

// A test with a folder of its own, dir.
class TempDirTest : public testing::Test {
protected:
    TempDir temp;
    std::string dir = temp.path;

    std::string write_file(const char *name, const std::string &text)
    {
        return temp.write(name, text);
    }
};

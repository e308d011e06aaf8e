// What may already stand at a runner's ROM copy path: a copy left by an earlier run whose
// runner had the same process id is replaced; a symlink, a directory or another user's file is
// never written through, never removed, and fails that runner: it is not the run's to replace.
//
// swarmrun runs as process 1 of a pid namespace of its own, so that its single runner gets
// process id 2 and the copy path /tmp/swarmrun-00002; in its mount namespace a folder of the
// project root stands in for /tmp, so no other run on this machine meets these paths. The
// programs and the ROM it runs are copied into that folder's bin/, since the build folder
// itself may lie in the /tmp that is covered.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <set>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

const std::string copy_name = "swarmrun-00002";

// The project root's "tmp", the /tmp of the run, with the programs and the ROM in its bin/.
fs::path private_tmp(const ProjectRoot &root)
{
    fs::path tmp = root.path / "tmp";
    fs::create_directories(tmp / "bin");
    for (const std::string &file :
         {std::string(SWARMRUN_BIN), std::string(SYMSET_BIN), harness::executor, harness::rom})
        fs::copy_file(file, tmp / "bin" / fs::path(file).filename());
    return tmp;
}

// Runs the plan with swarmrun as process 1; the project root's "tmp" is its /tmp. The plan is
// named relative to the project root, since the root itself lies in the /tmp that is covered.
Outcome run_as_process_one(const ProjectRoot &root, const std::string &command)
{
    return run_program(
        {.argv = {"/usr/bin/unshare", "--pid", "--fork", "--mount-proc", "/bin/sh", "-c",
                  "mount --bind tmp /tmp && echo 1 >/proc/sys/kernel/ns_last_pid && exec \"$@\"", "sh",
                  command, "/tmp/bin/fake_executor", "objcopy", "/tmp/bin/testrom.elf"},
         .cwd = root.path,
         .env = harness::environment("plan")});
}

// What stands at path, as a short text.
std::string describe(const fs::path &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return "nothing";
    if (S_ISLNK(st.st_mode))
        return "symlink to " + fs::read_symlink(path).string();
    if (S_ISDIR(st.st_mode))
        return "directory";
    std::ifstream file(path);
    return "file '" + std::string(std::istreambuf_iterator<char>(file), {}) + "' of user " +
           std::to_string(st.st_uid);
}

std::set<std::string> entries_of(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

struct PlantedCase {
    std::string name;
    void (*plant)(const fs::path &copy);
    std::string out;
    std::string err;
    int status;
    std::string left;  // what stands at the copy path afterwards
};

const std::string one_test = "@test\nGBA Debug: :Na\nGBA Debug: :Pyes\n";
const std::string ran =
    "[0] a: yes\n\n- Tests \e[32mPASSED\e[0m:          1\n- Tests \e[34mTOTAL\e[0m:           1\n\n";
const std::string did_not_run = "\nNo tests found.\n\n";
const std::string exists = "open tmpfd failed: File exists\n";

TEST(CopyPath, WhatStandsAtTheCopyPath)
{
    {
        ProjectRoot probe;
        private_tmp(probe);
        Outcome result = run_as_process_one(probe, "/bin/true");
        if (result.status != 0)
            GTEST_SKIP() << "swarmrun cannot run as process 1 of a pid and mount namespace of its own here: "
                         << result.err;
    }
    const PlantedCase cases[] = {
        {"a stale copy of this user", [](const fs::path &copy) { std::ofstream(copy) << "stale"; }, ran, "",
         0, "nothing"},
        {"a symlink to a victim", [](const fs::path &copy) { fs::create_symlink("/tmp/victim", copy); },
         did_not_run, exists, 2, "symlink to /tmp/victim"},
        {"a symlink to nowhere",
         [](const fs::path &copy) { fs::create_symlink("/tmp/created-through", copy); }, did_not_run, exists,
         2, "symlink to /tmp/created-through"},
        {"a directory", [](const fs::path &copy) { fs::create_directory(copy); }, did_not_run, exists, 2,
         "directory"},
        {"another user's file",
         [](const fs::path &copy) {
             std::ofstream(copy) << "theirs";
             if (chown(copy.c_str(), 65534, 65534) != 0)
                 FAIL() << "chown: " << strerror(errno);
         },
         did_not_run, exists, 2, "file 'theirs' of user 65534"},
    };
    for (const PlantedCase &c : cases) {
        ProjectRoot root("/tmp/bin/symset");
        fs::path tmp = private_tmp(root);
        std::ofstream(tmp / "victim") << "precious";
        c.plant(tmp / copy_name);
        root.write("plan", one_test);
        Outcome result = run_as_process_one(root, "/tmp/bin/swarmrun");
        EXPECT_EQ(result.out, c.out) << c.name;
        EXPECT_EQ(result.err, c.err) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(describe(tmp / copy_name), c.left) << c.name;
        EXPECT_EQ(describe(tmp / "victim"), "file 'precious' of user " + std::to_string(geteuid())) << c.name;
        // No copy left and nothing created through a symlink: only what was planted remains.
        std::set<std::string> planted = {"bin", "victim"};
        if (c.left != "nothing")
            planted.insert(copy_name);
        EXPECT_EQ(entries_of(tmp), planted) << c.name;
    }
}

}  // namespace

// The output file is replaced whole or not at all: an interrupted or failed run leaves the
// previous fragment exactly as it was and no temporary file beside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "testsupport/program.h"
#include "testsupport/text.h"
#include "testsupport/temp_dir.h"

namespace {

const std::string testdata = TESTDATA_DIR;
const std::string old_fragment = "// the fragment of an earlier run\n";

// A name of 255 bytes, the longest a folder holds: no longer name is left for a
// temporary file that adds to it.
const std::string longest_name = std::string(253, 'n') + ".h";

std::set<std::string> entries(const std::string &folder)
{
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// The fragment of minimal.party with the banner naming this output.
std::string minimal_fragment(const std::string &output_name)
{
    std::string text = read_file(testdata + "/minimal.h");
    text.replace(text.find("'<stdout>'"), strlen("'<stdout>'"), "'" + output_name + "'");
    return text;
}

mode_t mode_of(const std::string &path)
{
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Starts argv in folder (a shell prelude, when given, runs first in the same process), its
// output and messages discarded; returns its process id.
pid_t start(const std::vector<std::string> &argv, const std::string &folder, const std::string &prelude = "")
{
    std::vector<std::string> command = argv;
    if (!prelude.empty())
        command.insert(command.begin(), {"/bin/sh", "-c", prelude + "; exec \"$0\" \"$@\""});
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null < 0 || chdir(folder.c_str()) != 0)
            _exit(127);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char *> args;
        for (const std::string &a : command)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// The signal that ended the process, or 0 when it exited.
int wait_for_signal(pid_t pid)
{
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// A source whose fragment is large (some 60 MB), so that writing it takes a while.
std::string large_source()
{
    const std::string member =
        "Flintmole (M) @ Tansy Seed\n"
        "EVs: 252 HP / 4 Atk / 252 Spe\n"
        "IVs: 31 HP / 31 Atk / 31 Def / 31 SpA / 31 SpD / 31 Spe\n"
        "Level: 50\n"
        "Adamant Nature\n"
        "- Dig Claw\n- Rock Toss\n- Water Jet\n- Gale Slash\n\n";
    std::string source;
    for (int i = 0; i < 15000; i++) {
        source += "=== TRAINER_" + std::to_string(i) + " ===\nName: Oda\nPic: Cragwalker\n\n";
        for (int m = 0; m < 6; m++)
            source += member;
    }
    return source;
}

using RostergenReplace = TempDirTest;

// The signal comes while the fragment is being written: the run is stopped once its
// temporary file holds a mebibyte, checked to be still writing, then signalled. It dies
// of that signal, as make expects, and takes its temporary file with it.
TEST_F(RostergenReplace, InterruptedWriteKeepsThePreviousFragment)
{
    write_file("large.party", large_source());
    const struct {
        int signal_number;
        std::string output;
    } cases[] = {
        {SIGTERM, "trainers.h"},
        {SIGINT, "trainers.h"},
        {SIGTERM, longest_name},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal_number)) + " writing " + c.output);
        write_file(c.output.c_str(), old_fragment);
        const std::set<std::string> before = entries(dir);
        pid_t pid = start({ROSTERGEN_BIN, "-o", c.output, "large.party"}, dir);

        std::string temporary;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (temporary.empty()) {
            ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the run ended before it could be interrupted";
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            for (const std::string &name : entries(dir)) {
                struct stat st;
                if (!before.contains(name) && stat((dir + "/" + name).c_str(), &st) == 0 &&
                    st.st_size >= 1 << 20)
                    temporary = name;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status));
        ASSERT_TRUE(entries(dir).contains(temporary)) << "the fragment was complete before the signal";
        EXPECT_EQ(read_file(dir + "/" + c.output), old_fragment);

        kill(pid, c.signal_number);
        kill(pid, SIGCONT);
        EXPECT_EQ(wait_for_signal(pid), c.signal_number);
        EXPECT_EQ(read_file(dir + "/" + c.output), old_fragment);
        EXPECT_EQ(entries(dir), before);
    }
}

// A write that fails, with SIGXFSZ ignored (the write reports it) or not (the signal ends
// the run), leaves the previous fragment and no temporary file.
TEST_F(RostergenReplace, FailedWriteKeepsThePreviousFragment)
{
    write_file("every_key.party", read_file(testdata + "/every_key.party"));
    write_file("trainers.h", old_fragment);
    const std::set<std::string> before = entries(dir);

    // Files may not grow past 1 KiB, less than the fragment.
    Outcome reported = run_program({{"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"",
                                     ROSTERGEN_BIN, "-o", "trainers.h", "every_key.party"},
                                    dir});
    EXPECT_EQ(reported.status, 1);
    EXPECT_EQ(reported.err, "could not write 'trainers.h': File too large\n");
    EXPECT_EQ(read_file(dir + "/trainers.h"), old_fragment);
    EXPECT_EQ(entries(dir), before);

    pid_t pid =
        start({ROSTERGEN_BIN, "-o", "trainers.h", "every_key.party"}, dir, "trap - XFSZ; ulimit -f 2");
    EXPECT_EQ(wait_for_signal(pid), SIGXFSZ);
    EXPECT_EQ(read_file(dir + "/trainers.h"), old_fragment);
    EXPECT_EQ(entries(dir), before);
}

// A symbolic link stays: the file it leads to, through any number of links, relative or
// absolute, is replaced or created; the link itself is not touched.
TEST_F(RostergenReplace, ASymbolicLinkKeepsLeadingToTheFragment)
{
    write_file("minimal.party", read_file(testdata + "/minimal.party"));
    std::filesystem::create_directory(dir + "/real");
    const struct {
        const char *what;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
        const char *target;                                      // in real/
        bool target_exists;
    } cases[] = {
        {"relative", {{"out.h", "real/t.h"}}, "t.h", true},
        {"absolute", {{"out.h", dir + "/real/t.h"}}, "t.h", true},
        {"a chain", {{"out.h", "real/hop.h"}, {"real/hop.h", "t.h"}}, "t.h", true},
        {"to no file yet", {{"out.h", "real/new.h"}}, "new.h", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir + "/real");
        std::filesystem::create_directory(dir + "/real");
        std::filesystem::remove(dir + "/out.h");
        for (const auto &[link, to] : c.links)
            ASSERT_EQ(symlink(to.c_str(), (dir + "/" + link).c_str()), 0);
        if (c.target_exists)
            write_file((std::string("real/") + c.target).c_str(), old_fragment);

        Outcome run = run_program({{ROSTERGEN_BIN, "-o", "out.h", "minimal.party"}, dir});
        EXPECT_EQ(run.status, 0) << run.err;
        for (const auto &[link, to] : c.links)
            EXPECT_EQ(std::filesystem::read_symlink(dir + "/" + link), to);
        EXPECT_EQ(read_file(dir + "/real/" + c.target), minimal_fragment("out.h"));
        std::set<std::string> expected_real = {c.target};
        for (const auto &[link, to] : c.links)
            if (link.starts_with("real/"))
                expected_real.insert(link.substr(5));
        EXPECT_EQ(entries(dir + "/real"), expected_real);
        EXPECT_EQ(entries(dir), (std::set<std::string>{"out.h", "minimal.party", "real"}));
    }
}

// The new fragment has the permission bits of the one it replaces, as a file rewritten in
// place kept them; a new output gets 0666 less the umask, as a file created by open.
TEST_F(RostergenReplace, PermissionBitsAreThoseAUserExpects)
{
    write_file("minimal.party", read_file(testdata + "/minimal.party"));
    const struct {
        const char *what;
        mode_t existing;  // 0: no previous output
        const char *umask;
        mode_t expected;
    } cases[] = {
        {"replacing a private file", 0600, "022", 0600},
        {"replacing an executable file", 0755, "077", 0755},
        {"replacing a group-writable file", 0664, "022", 0664},
        {"new, umask 022", 0, "022", 0644},
        {"new, umask 027", 0, "027", 0640},
        {"new, umask 000", 0, "000", 0666},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = dir + "/trainers.h";
        std::filesystem::remove(out);
        if (c.existing != 0) {
            write_file("trainers.h", old_fragment);
            ASSERT_EQ(chmod(out.c_str(), c.existing), 0);
        }
        Outcome run = run_program({{"/bin/sh", "-c", std::string("umask ") + c.umask + "; exec \"$0\" \"$@\"",
                                    ROSTERGEN_BIN, "-o", "trainers.h", "minimal.party"},
                                   dir});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(mode_of(out), c.expected);
        EXPECT_EQ(read_file(out), minimal_fragment("trainers.h"));
    }
}

// The longest name a folder holds is replaced like any other, leaving nothing beside it.
TEST_F(RostergenReplace, TheLongestOutputNameIsReplaced)
{
    write_file("minimal.party", read_file(testdata + "/minimal.party"));
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "replacing" : "creating");
        if (exists)
            write_file(longest_name.c_str(), old_fragment);
        Outcome run = run_program({{ROSTERGEN_BIN, "-o", longest_name, "minimal.party"}, dir});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(read_file(dir + "/" + longest_name), minimal_fragment(longest_name));
        EXPECT_EQ(entries(dir), (std::set<std::string>{longest_name, "minimal.party"}));
    }
}

// A pipe is written into, not replaced: the reader at its other end gets the fragment.
TEST_F(RostergenReplace, APipeIsWrittenInPlace)
{
    write_file("minimal.party", read_file(testdata + "/minimal.party"));
    ASSERT_EQ(mkfifo((dir + "/pipe.h").c_str(), 0644), 0);
    Outcome run = run_program({{"/bin/sh", "-c", "cat pipe.h > read.h & exec \"$0\" \"$@\"", ROSTERGEN_BIN,
                                "-o", "pipe.h", "minimal.party"},
                               dir});
    EXPECT_EQ(run.status, 0) << run.err;
    // The reader ends at the writer's end of file; give it time to write what it read.
    for (int i = 0; i < 1000 && read_file(dir + "/read.h") != minimal_fragment("pipe.h"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read_file(dir + "/read.h"), minimal_fragment("pipe.h"));
    struct stat st;
    ASSERT_EQ(lstat((dir + "/pipe.h").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(dir), (std::set<std::string>{"minimal.party", "pipe.h", "read.h"}));
}

// Where permissions decide, the run is made as a user who owns nothing here (root would
// pass every check). A folder where no file can be created fails an output that does not
// exist with "could not open ... for writing", and has an existing, writable output written
// in place; an existing output that cannot be written is refused with the same message and
// keeps its bytes.
TEST_F(RostergenReplace, UnwritableFoldersWriteInPlaceAndUnwritableOutputsAreRefused)
{
    std::vector<std::string> as_nobody;
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "running as root without setpriv to drop privileges";
        as_nobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    }
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    write_file("minimal.party", read_file(testdata + "/minimal.party"));
    std::filesystem::create_directory(dir + "/closed");
    std::filesystem::create_directory(dir + "/open");
    write_file("closed/writable.h", old_fragment);
    write_file("open/read-only.h", old_fragment);
    ASSERT_EQ(chmod((dir + "/closed/writable.h").c_str(), 0666), 0);
    ASSERT_EQ(chmod((dir + "/open/read-only.h").c_str(), 0444), 0);
    ASSERT_EQ(chmod((dir + "/closed").c_str(), 0555), 0);
    ASSERT_EQ(chmod((dir + "/open").c_str(), 0777), 0);
    if (geteuid() != 0 && access((dir + "/closed").c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user may write any folder";

    auto compile = [&](const std::string &output) {
        std::vector<std::string> argv = as_nobody;
        argv.insert(argv.end(), {ROSTERGEN_BIN, "-o", output, "minimal.party"});
        return run_program({argv, dir});
    };

    Outcome uncreated = compile("closed/new.h");
    EXPECT_EQ(uncreated.status, 1);
    EXPECT_EQ(uncreated.err, "could not open 'closed/new.h' for writing\n");

    Outcome in_place = compile("closed/writable.h");
    EXPECT_EQ(in_place.status, 0) << in_place.err;
    EXPECT_EQ(read_file(dir + "/closed/writable.h"), minimal_fragment("closed/writable.h"));

    Outcome refused = compile("open/read-only.h");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "could not open 'open/read-only.h' for writing\n");
    EXPECT_EQ(read_file(dir + "/open/read-only.h"), old_fragment);

    EXPECT_EQ(entries(dir + "/closed"), (std::set<std::string>{"writable.h"}));
    EXPECT_EQ(entries(dir + "/open"), (std::set<std::string>{"read-only.h"}));
    chmod((dir + "/closed").c_str(), 0755);  // for the clean-up
}

}  // namespace

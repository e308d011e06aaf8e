/*
 * Calls write_whole_file on real paths and compares the bytes that arrive, the message on standard
 * error and the names left in a fresh temporary folder. The fixture's write splits the text into
 * two pieces and hands back the captured message, so an empty string means a quiet success.
 * Regular files and links take the way through a temporary file and a rename; /dev/null, /dev/full
 * and the FIFO are written in place.
 */
#include "whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path &path)
{
    // Reads to the end of the stream, which for a FIFO comes when the writer closes it. A path
    // that cannot be opened gives an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in a folder, so that a temporary file left behind shows.
std::vector<std::string> names_in(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // Directory iteration has no set order, so the names are sorted to be comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

class WholeFile : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/swarmrun-whole-file-XXXXXX";
        folder = mkdtemp(name);
    }
    void TearDown() override
    {
        fs::remove_all(folder);
    }
    // Writes text to path, in two pieces; returns what was printed on standard error.
    std::string write(const fs::path &path, const std::string &text, bool expected)
    {
        // "first" goes out as "fi" and "rst"; the one-byte "x" gives an empty first piece and a
        // second of one byte.
        size_t half = text.size() / 2;
        const Slice pieces[] = {{text.data(), half}, {text.data() + half, text.size() - half}};
        testing::internal::CaptureStderr();
        EXPECT_EQ(write_whole_file(path.c_str(), pieces, 2, signals), expected) << path;
        return testing::internal::GetCapturedStderr();
    }
    fs::path folder;
    // No signal is caught here: the waits have nothing to let through.
    Signals signals = {};
};

TEST_F(WholeFile, CreatesAndReplaces)
{
    fs::path report = folder / "report.xml";
    EXPECT_EQ(write(report, "first", true), "");
    EXPECT_EQ(contents(report), "first");
    // Makes the old file longer than the next text, so that writing over it in place would leave
    // part of this tail behind.
    std::ofstream(report, std::ios::app) << " with a much longer tail than the second";
    EXPECT_EQ(write(report, "second", true), "");
    EXPECT_EQ(contents(report), "second");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"report.xml"});
}

TEST_F(WholeFile, NewFileModeFollowsTheUmask)
{
    // 0666 without the bits of 027 is 0640, which differs from the 0600 that mkstemp gives. The
    // umask belongs to the whole process, so it is put back at once.
    mode_t old = umask(027);
    write(folder / "report.xml", "x", true);
    umask(old);
    EXPECT_EQ(fs::status(folder / "report.xml").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(WholeFile, RelativePathInTheWorkingFolder)
{
    fs::path before = fs::current_path();
    fs::current_path(folder);
    EXPECT_EQ(write("report.xml", "relative", true), "");
    fs::current_path(before);
    EXPECT_EQ(contents(folder / "report.xml"), "relative");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"report.xml"});
}

// A link to the report stays a link: the file it points at gets the text.
TEST_F(WholeFile, LinkStaysAndItsTargetIsReplaced)
{
    fs::create_directory(folder / "reports");
    std::ofstream(folder / "reports/latest.xml") << "old";
    fs::create_symlink("reports/latest.xml", folder / "report.xml");
    EXPECT_EQ(write(folder / "report.xml", "new", true), "");
    EXPECT_TRUE(fs::is_symlink(folder / "report.xml"));
    EXPECT_EQ(contents(folder / "reports/latest.xml"), "new");
    EXPECT_EQ(names_in(folder / "reports"), std::vector<std::string>{"latest.xml"});
}

// A link that leads nowhere yet leads to the new report.
TEST_F(WholeFile, DanglingLinkGetsItsTargetCreated)
{
    fs::create_directory(folder / "reports");
    fs::create_symlink("reports/latest.xml", folder / "report.xml");
    // From chain.xml the path becomes reports/../report.xml and then
    // reports/../reports/latest.xml, as each relative target is joined to the folder of the link
    // it was read from.
    fs::create_symlink("../report.xml", folder / "reports/chain.xml");
    EXPECT_EQ(write(folder / "reports/chain.xml", "new", true), "");
    EXPECT_TRUE(fs::is_symlink(folder / "report.xml"));
    EXPECT_TRUE(fs::is_symlink(folder / "reports/chain.xml"));
    EXPECT_EQ(contents(folder / "reports/latest.xml"), "new");
    EXPECT_EQ(names_in(folder / "reports"), (std::vector<std::string>{"chain.xml", "latest.xml"}));
}

// A name as long as the system allows: the temporary file's name is never longer.
TEST_F(WholeFile, LongestName)
{
    std::string name(NAME_MAX, 'n');
    EXPECT_EQ(write(folder / name, "long", true), "");
    EXPECT_EQ(contents(folder / name), "long");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{name});
}

// Special files are written into, never replaced by a regular file.
TEST_F(WholeFile, SpecialFilesAreWrittenInPlace)
{
    EXPECT_EQ(write("/dev/null", "into the void", true), "");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    fs::path fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string read_back;
    // Either side may come first: the reader's open blocks until a writer opens the FIFO, and the
    // writer tries again until a reader is there. read_back may be looked at only after join.
    std::thread reader([&] { read_back = contents(fifo); });
    EXPECT_EQ(write(fifo, "through a pipe", true), "");
    reader.join();
    EXPECT_EQ(read_back, "through a pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

struct FailureCase {
    std::string path;  // under the test's folder unless absolute
    std::string reason;
};

TEST_F(WholeFile, FailureIsReportedAndLeavesNothing)
{
    fs::create_directory(folder / "a-folder");
    fs::create_symlink("loop", folder / "loop");
    // These fail at different steps. /dev/full refuses the write itself, and the missing folder
    // stops mkstemp. For the folder and the overlong name the temporary file is written in full
    // and only rename fails, so it has to be unlinked. The link to itself is followed 40 times and
    // then given up.
    const FailureCase cases[] = {
        {"/dev/full", "No space left on device"},
        {"missing/report.xml", "No such file or directory"},
        {"a-folder", "Is a directory"},
        {std::string(NAME_MAX + 1, 'n'), "File name too long"},
        {"loop", "Too many levels of symbolic links"},
    };
    for (const FailureCase &c : cases) {
        fs::path path = c.path[0] == '/' ? fs::path(c.path) : folder / c.path;
        EXPECT_EQ(write(path, "text", false),
                  "swarmrun: cannot write '" + path.string() + "': " + c.reason + "\n");
        EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a-folder", "loop"})) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(folder / "a-folder"));
    EXPECT_TRUE(fs::is_empty(folder / "a-folder"));
}

}  // namespace

/*
 * Copies a tool's folder to a temporary place, builds it there with its own Makefile and checks
 * the result. The constructor records the copied files; build_alone dates them back before it
 * builds, and the check of make clean compares them with what is left. build_alone changes the
 * copy as it goes, touching a header and then breaking and restoring a source, so the order of its
 * steps matters.
 */
#include "folder_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "text.h"

namespace fs = std::filesystem;

// The program's path is made from folder, which has to be declared before it in the class, as
// members are initialized in that order.
FolderCopy::FolderCopy(const fs::path &original, const std::string &program_name)
    : folder(path / original.filename()),
      program(folder / (program_name.empty() ? original.filename().string() : program_name))
{
    fs::copy(original, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // What an earlier build left goes before the files are listed, so that copied holds neither
    // obj/ nor the program. Removing what does not exist is no error.
    fs::remove_all(folder / "obj");
    fs::remove(program);
    copied = files();
}

Outcome FolderCopy::make(const std::vector<std::string> &arguments) const
{
    std::vector<std::string> argv = {"/usr/bin/make", "-C", folder};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_program({.argv = argv});
}

std::vector<std::string> FolderCopy::files() const
{
    std::vector<std::string> found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            found.push_back(entry.path().lexically_relative(folder));
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> FolderCopy::compiled() const
{
    // The compiler's dependency files name every source it read, whether compiled alone or
    // included into one unit with others.
    std::vector<std::string> sources;
    if (fs::is_directory(folder / "obj"))
        for (const fs::directory_entry &entry : fs::directory_iterator(folder / "obj")) {
            if (entry.path().extension() != ".d")
                continue;
            std::string word;
            // The added line feed ends the last word of a file that has none. From "obj/a.o: a.cpp
            // a.h" only a.cpp is kept: the target ends in a colon and the header in .h.
            for (char c : read_file(entry.path()) + "\n") {
                if (c != ' ' && c != '\n' && c != '\\') {
                    word += c;
                    continue;
                }
                // A source that two dependency files name is listed twice, so build_alone also
                // notices one that was compiled twice.
                if (word.ends_with(".cpp"))
                    sources.push_back(fs::path(word).filename());
                word.clear();
            }
        }
    std::sort(sources.begin(), sources.end());
    return sources;
}

namespace {

std::vector<std::string> listed_sources(const std::string &list)
{
    std::vector<std::string> sources;
    for (const std::string &line : lines_of(read_file(list)))
        sources.push_back(fs::path(line).filename());
    std::sort(sources.begin(), sources.end());
    return sources;
}

}  // namespace

void build_alone(const FolderCopy &copy, const std::string &sources_list)
{
    // Dated back, so that what is dated now is newer than anything the build wrote.
    auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string &file : copy.copied)
        fs::last_write_time(copy.folder / file, an_hour_ago);

    Outcome built = copy.make();
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    EXPECT_EQ(built.err, "") << "the build warned";
    std::vector<std::string> listed = listed_sources(sources_list);
    ASSERT_FALSE(listed.empty()) << sources_list;
    EXPECT_EQ(copy.compiled(), listed);
    EXPECT_TRUE(fs::is_regular_file(copy.program)) << copy.program;
    // With -q make runs no recipe and only answers by its status: 0 when all is up to date, 1 when
    // something would be rebuilt.
    EXPECT_EQ(copy.make({"-q"}).status, 0) << "a second make has work to do";

    // The first listed source with a header of its own name, such as a.cpp beside a.h.
    auto header = std::find_if(listed.begin(), listed.end(), [&](const std::string &source) {
        return fs::exists(copy.folder / fs::path(source).replace_extension(".h"));
    });
    ASSERT_NE(header, listed.end()) << "no source has a header of its name";
    fs::last_write_time(copy.folder / fs::path(*header).replace_extension(".h"),
                        fs::file_time_type::clock::now());
    EXPECT_EQ(copy.make({"-q"}).status, 1) << "a changed header leaves " << *header << " up to date";

    // However the sources are compiled together, an error names its own file and line; the last
    // source but help.cpp sits deepest in whatever includes it.
    auto last = std::find_if(listed.rbegin(), listed.rend(),
                             [](const std::string &source) { return source != "help.cpp"; });
    const fs::path broken = copy.folder / *last;
    std::string text = read_file(broken);
    // The line goes after the last one, and its semicolon is at column 14. In a source of 20 lines
    // the expected message begins with the file name and ":21:14: error: ".
    write_file(broken, text + "int broken = ;\n");
    // A variable given on make's command line overrides the Makefile's own assignment. The flag
    // stops the compiler at the first error.
    Outcome failed = copy.make({"CXXFLAGS=-Wfatal-errors"});
    EXPECT_NE(failed.status, 0);
    std::string error = *last + ":" + std::to_string(lines_of(text).size() + 1) + ":14: error: ";
    EXPECT_NE(failed.err.find(error), std::string::npos) << error << " in\n" << failed.err;
    write_file(broken, text);
}

void expect_clean_leaves_the_copy(const FolderCopy &copy)
{
    Outcome cleaned = copy.make({"clean"});
    EXPECT_EQ(cleaned.status, 0) << cleaned.err;
    // Only the paths are compared, so a changed file passes, while a leftover or a missing one
    // does not.
    EXPECT_EQ(copy.files(), copy.copied);
}

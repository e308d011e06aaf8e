/*
 * Runs a tool as a child process and checks, through GoogleTest, what it prints and how it exits.
 * The version, help and answer checks each start the program with run_program and compare the
 * Outcome it returns. The expected version and the documents that the help names are read from the
 * tree at PROJECT_DIR, so that tree must be there when the tests run.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "program.h"
#include "temp_dir.h"
#include "text.h"

std::string tools_version()
{
    std::vector<std::string> lines = lines_of(read_file(PROJECT_DIR "/VERSION"));
    return lines.empty() ? "" : lines[0];
}

void expect_version(const std::string &program, const std::string &name)
{
    // Without a version the comparison below would expect the name and a bare space, so the check
    // stops here.
    ASSERT_NE(tools_version(), "");
    Outcome run = run_program({.argv = {program, "--version"}});
    EXPECT_EQ(run.out, name + " " + tools_version() + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

namespace {

// The guides and README sections that the help's last paragraph names.
void expect_documentation_exists(const std::string &help)
{
    size_t at = help.find("\nDocumentation: ");
    ASSERT_NE(at, std::string::npos) << help;
    // Runs to the end of the help, so a quoted phrase in any later text would be taken for a
    // section title too.
    const std::string paragraph = help.substr(at);
    const std::string readme = read_file(PROJECT_DIR "/README.md");
    const std::regex guide(R"([A-Za-z_/-]+\.md)"), section("\"([^\"]+)\"");
    int guides = 0;
    // A game's tools/docs/ holds README.md and the guides of docs/ (scripts/add-tools).
    const std::string game_docs = "tools/docs/";
    for (std::sregex_iterator it(paragraph.begin(), paragraph.end(), guide), end; it != end; ++it, ++guides) {
        std::string path = it->str();
        // For example, tools/docs/README.md becomes README.md, and tools/docs/setup.md becomes
        // docs/setup.md. Other paths are looked up in the tree as they stand.
        if (path.starts_with(game_docs))
            path = path == game_docs + "README.md" ? "README.md" : "docs/" + path.substr(game_docs.size());
        EXPECT_TRUE(std::filesystem::is_regular_file(PROJECT_DIR "/" + path)) << it->str();
    }
    EXPECT_GT(guides, 0) << paragraph;
    for (std::sregex_iterator it(paragraph.begin(), paragraph.end(), section), end; it != end; ++it) {
        std::string title = (*it)[1];
        // The line feeds on both sides make the title match a whole heading, not the beginning of
        // a longer one.
        EXPECT_TRUE(readme.find("\n## " + title + "\n") != std::string::npos ||
                    readme.find("\n### " + title + "\n") != std::string::npos)
            << "README.md has no section " << title;
    }
}

}  // namespace

void expect_help(const std::string &program, const std::string &name,
                 const std::vector<std::string> &mentions, int failed_status)
{
    Outcome run = run_program({.argv = {program, "--help"}});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("Usage: " + name + " ")) << run.out;
    for (const std::string &word : mentions)
        EXPECT_NE(run.out.find(word), std::string::npos) << "the help does not mention " << word;
    expect_documentation_exists(run.out);

    // The shell takes the argument after the script as $0, so the path needs no quoting of its
    // own. With exec the program replaces the shell, and the status is the program's.
    Outcome full = run_program({.argv = {"/bin/sh", "-c", "exec \"$0\" --help >/dev/full", program}});
    EXPECT_EQ(full.err, name + ": cannot write standard output: No space left on device\n");
    EXPECT_EQ(full.status, failed_status);
}

void expect_answers(const std::string &program, const std::vector<Answer> &answers)
{
    for (const Answer &answer : answers) {
        SCOPED_TRACE(testing::PrintToString(answer.args));
        // A new folder for each case, so that files left by one cannot change the answer to the
        // next.
        TempDir folder;
        std::vector<std::string> argv = answer.args;
        argv.insert(argv.begin(), program);
        Outcome run = run_program({.argv = argv, .cwd = folder.path});
        EXPECT_EQ(run.out, answer.out);
        EXPECT_EQ(run.err, answer.err);
        EXPECT_EQ(run.status, answer.status);
    }
}

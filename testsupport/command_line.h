// A program's command line as its user meets it: --help and --version, and the answers to
// other command lines, byte for byte.
#pragma once

#include <string>
#include <vector>

// The tools' version: the first line of VERSION at the top of the tree.
std::string tools_version();

// `program --version` prints "<name> <version>" and nothing else, with status 0.
void expect_version(const std::string &program, const std::string &name);

// `program --help` prints on standard output, with status 0, a text that begins with
// "Usage: <name> " and holds every word of `mentions` (options, arguments, environment
// variables), and whose "Documentation:" paragraph names guides of the tree that exist (by
// their paths in a game's tools/docs/ or in this tree), and README sections by their titles. Help that cannot
// be written (a full disk) is a failure with `failed_status` and the program's one line on standard error.
void expect_help(const std::string &program, const std::string &name,
                 const std::vector<std::string> &mentions, int failed_status);

struct Answer {
    std::vector<std::string> args;  // after the program
    std::string out;
    std::string err;
    int status;
};

// Runs the program with each case's arguments, in a folder of its own, and compares.
void expect_answers(const std::string &program, const std::vector<Answer> &answers);

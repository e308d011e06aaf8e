#pragma once

// Runs a program to its end and collects what it wrote, for the end-to-end tests.

#include <string>
#include <vector>

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or 128 + the signal number
};

// `environment` entries "NAME=value" set a variable for the program, a bare "NAME"
// removes it; `directory`, when not empty, is its working directory.
ProgramRun run_program(const std::vector<std::string> &argv, const std::vector<std::string> &environment = {},
                       const std::string &directory = "");

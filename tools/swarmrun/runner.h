// One runner of the run: the child process that runs the executor on its share of the tests,
// the parser of its standard output, and the lines of its standard error. Every stage after
// start-up finds all it knows of a runner here, and the poll loop reads both pipes into it.
#pragma once

#include "process.h"
#include "protocol.h"
#include "runner_stderr.h"

struct Runner {
    RunnerProcess process;
    Parser parser;
    StderrLines stderr_lines;  // read in terminal mode only
};

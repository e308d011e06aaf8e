#include "report.h"

Outcome read_report(const std::string &path, bool times)
{
    std::vector<std::string> argv = {"/usr/bin/python3", READ_REPORT, path};
    if (times)
        argv.push_back("--times");
    return run_program({.argv = argv, .cwd = "/"});
}

#include "fatal.h"

#include <unistd.h>

#include <cstdio>

void end_run_early()
{
    throw RunEnded{};
}

void die(const char *what)
{
    perror(what);
    end_run_early();
}

void fail_child(const char *what)
{
    perror(what);
    _exit(2);
}

#include "fatal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void end_run_early()
{
    exit(2);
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

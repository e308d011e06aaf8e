/*
 * Reports go to standard error before the throw unwinds the parent, while a forked child leaves
 * through _exit, which neither unwinds nor flushes stdio buffers copied from the parent.
 */
#include "fatal.h"

#include <unistd.h>

#include <cstdarg>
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

void fatal(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stderr, format, arguments);
    va_end(arguments);
    end_run_early();
}

void fail_child(const char *what)
{
    perror(what);
    _exit(2);
}

#include "fatal.h"

#include <cstdio>
#include <cstdlib>

void die(const char *what)
{
    perror(what);
    exit(2);
}

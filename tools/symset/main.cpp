#include "patch.h"

int main(int argc, char **argv)
{
    return run_symset(argc, argv);
}

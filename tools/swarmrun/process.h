// A runner's child process: the emulator's test executor on the runner's own copy of the ROM,
// its standard output on a pipe to swarmrun, and in terminal mode its standard error on another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

constexpr size_t rom_path_capacity = 4096;

struct RunnerProcess {
    pid_t pid;                         // 0 until the child is started and once it is reaped
    int32_t outfd;                     // pipe read end; negated once closed
    int32_t errfd;                     // the same for standard error; -1 in plain mode
    char rom_path[rom_path_capacity];  // empty until the child is started
};

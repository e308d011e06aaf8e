// The runner processes: one child per runner, each running the emulator's test executor
// on its own copy of the ROM, patched with the runner count and its own index.
#pragma once

// Allocates the runners with their buffers, all "WAITING...", draws their first status
// lines in terminal mode and flushes standard output, so that no child inherits pending output.
void prepare_runners();

// Starts one child per runner, in index order; executor is swarmrun's first argument.
void start_runners(const char *executor);

// The large blocks of a run (the source text, the trainer and member pools) are filled
// front to back, page by page.
#pragma once

#include <cstddef>

// A block of bytes whose first used bytes are those of block, which is freed; null, with
// block untouched, when there is no memory. The new block is hinted to be backed by huge
// pages where the system has them, so a first touch faults in 2 MiB instead of 4 KiB:
// on a large source that saves thousands of page faults, a good share of the run. The
// copy is made here, after the hint, rather than by realloc, whose copy would fault
// page by page.
void *grow_big_block(void *block, size_t used, size_t bytes);

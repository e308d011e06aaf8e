// The large blocks of a run (the source text, the trainer and member pools) are filled
// front to back, page by page.
#pragma once

#include <cstddef>
#include <cstdint>

// A block of bytes whose first used bytes are those of block, which is freed; null, with
// block untouched, when there is no memory; free() releases it. A block of a huge page or
// more is hinted to be backed by huge pages where the system has them, so a first touch
// faults in 2 MiB instead of 4 KiB: on a large source that saves thousands of page
// faults, a good share of the run. The copy is made here, after the hint, rather than
// by realloc, whose copy would fault page by page.
void *grow_big_block(void *block, size_t used, size_t bytes);

// Grows *records, whose first used records are kept, to room for slots records. When
// there is no memory, returns false with *records untouched and the bytes asked for in
// *unallocated.
template <typename Record>
bool grow_records(Record **records, int32_t used, int32_t slots, size_t *unallocated)
{
    size_t bytes = size_t(slots) * sizeof(Record);
    void *grown = grow_big_block(*records, size_t(used) * sizeof(Record), bytes);
    if (!grown) {
        *unallocated = bytes;
        return false;
    }
    *records = static_cast<Record *>(grown);
    return true;
}

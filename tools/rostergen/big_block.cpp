#include "big_block.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace {

// The size of a huge page on x86-64, and of the usual one on arm64.
constexpr size_t huge_page = size_t(2) << 20;

// A new block of at least bytes. The system backs only whole, aligned huge pages with
// huge pages, so a block of one or more is placed on that alignment and rounded up to
// whole ones: anywhere else, its first and last megabytes would still fault 4 KiB at a
// time, a thousand faults for every large block. The rounding costs address space only:
// a page is backed when it is first written.
void *new_block(size_t bytes)
{
    if (bytes < huge_page)
        return malloc(bytes);
    size_t whole = (bytes + huge_page - 1) / huge_page * huge_page;
    void *block;
    if (posix_memalign(&block, huge_page, whole) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // A failed hint changes nothing.
    madvise(block, whole, MADV_HUGEPAGE);
#endif
    return block;
}

}  // namespace

void *grow_big_block(void *block, size_t used, size_t bytes)
{
    void *grown = new_block(bytes);
    if (!grown)
        return nullptr;
    if (used > 0)
        memcpy(grown, block, used);
    free(block);
    return grown;
}

#include "big_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

void *grow_big_block(void *block, size_t used, size_t bytes)
{
    void *grown = malloc(bytes);
    if (!grown)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Only the whole pages inside the block are advised; a failed hint changes nothing.
    uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    uintptr_t begin = (uintptr_t(grown) + page - 1) / page * page;
    uintptr_t end = (uintptr_t(grown) + bytes) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
    if (used > 0)
        memcpy(grown, block, used);
    free(block);
    return grown;
}

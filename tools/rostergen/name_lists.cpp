#include "name_lists.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "big_block.h"
#include "converters.h"

namespace {

constexpr int32_t block_size = int32_t(sizeof(NameBlock::names) / sizeof(NameBlock::names[0]));
constexpr int32_t longest_list = std::max(MAX_AI_FLAGS, MAX_TAGS);
static_assert(longest_list <= block_size);  // a list is never split over two blocks

// Takes n slots from the current name block, starting a new block when it has fewer left;
// null, with the failure recorded in parsed, when there is no memory.
String *add_names(Parsed *parsed, int32_t n)
{
    NameBlock *block = parsed->name_blocks;
    if (!block || block_size - block->used < n) {
        block = static_cast<NameBlock *>(grow_big_block(nullptr, 0, sizeof(NameBlock)));
        if (!block) {
            parsed->unallocated = sizeof(NameBlock);
            return nullptr;
        }
        block->next = parsed->name_blocks;
        block->used = 0;
        parsed->name_blocks = block;
    }
    String *names = block->names + block->used;
    block->used += n;
    return names;
}

}  // namespace

bool token_name_list(Parser *p, Token value, int32_t max, Parsed *parsed, String **names, int32_t *names_n)
{
    assert(max <= longest_list);
    String read[longest_list];
    int32_t n;
    if (!token_human_identifiers(p, value, read, &n, max))
        return false;
    String *slots = add_names(parsed, n);
    if (!slots)
        return false;
    memcpy(slots, read, sizeof read[0] * size_t(n));
    *names = slots;
    *names_n = n;
    return true;
}

void release_name_blocks(Parsed *parsed)
{
    while (NameBlock *block = parsed->name_blocks) {
        parsed->name_blocks = block->next;
        free(block);
    }
}

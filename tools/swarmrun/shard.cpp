#include "shard.h"

#include "fatal.h"

// Digits from *text up to a byte that is not one; false when there are none. The value
// saturates above max_total_runners, so that no count of digits overflows it.
static bool read_number(const char **text, uint32_t *value)
{
    const char *start = *text;
    uint32_t number = 0;
    for (; **text >= '0' && **text <= '9'; ++*text)
        if (number <= max_total_runners)
            number = number * 10 + static_cast<uint32_t>(**text - '0');
    *value = number;
    return *text != start;
}

bool parse_shard(const char *value, uint32_t runners, Shard *shard)
{
    const char *at = value;
    uint32_t index, count;
    if (!read_number(&at, &index) || *at++ != '/' || !read_number(&at, &count) || *at != '\0')
        return false;
    if (index < 1 || index > count || count > max_total_runners || count * runners > max_total_runners)
        return false;
    *shard = {index, count};
    return true;
}

Shard choose_shard(const char *value, uint32_t runners)
{
    Shard shard = whole_suite;
    if (value && value[0] != '\0' && !parse_shard(value, runners, &shard)) {
        fatal(
            "swarmrun: SWARMRUN_SHARD must be K/M with 1 <= K <= M, and M times the runner count at "
            "most 255: '%s'\n",
            value);
    }
    return shard;
}

uint32_t global_runner(const Shard &shard, uint32_t runners, uint32_t i)
{
    return (shard.index - 1) * runners + i;
}

uint32_t total_runners(const Shard &shard, uint32_t runners)
{
    return shard.count * runners;
}

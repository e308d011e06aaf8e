// One shard of a suite split over several machines (SWARMRUN_SHARD=K/M): the runners of
// this process are the K-th n of the M times n runners of the whole run.
#pragma once

#include <cstdint>

// The ROM's runner count and index are bytes.
constexpr uint32_t max_total_runners = 255;

struct Shard {
    uint32_t index;  // K, from 1
    uint32_t count;  // M; 1/1 when the suite is not split
};

constexpr Shard whole_suite = {1, 1};

// Reads "K/M": decimal digits only, 1 <= K <= M, and M and M times runners at most
// max_total_runners. False for anything else.
bool parse_shard(const char *value, uint32_t runners, Shard *shard);

// The shard from SWARMRUN_SHARD (value null or empty: the whole suite); a value that
// parse_shard refuses ends the run early with its message.
Shard choose_shard(const char *value, uint32_t runners);

// Global runner index of local runner i, and the number of runners of the whole run.
uint32_t global_runner(const Shard &shard, uint32_t runners, uint32_t i);
uint32_t total_runners(const Shard &shard, uint32_t runners);

#include "frontend/core/instance_seed.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include <ctime>

namespace {
// A 32-bit finaliser: every input bit moves about half the output bits.
uint32_t Scramble(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}
}  // namespace

uint32_t MixInstanceSeed(uint32_t clockSeconds, uint32_t processId, uint64_t windowId) {
    uint32_t h = Scramble(clockSeconds);
    h = Scramble(h ^ processId);
    h = Scramble(h ^ static_cast<uint32_t>(windowId));
    return Scramble(h ^ static_cast<uint32_t>(windowId >> 32));
}

uint32_t InstanceSeedNow(uint64_t windowId) {
    return MixInstanceSeed(static_cast<uint32_t>(std::time(nullptr)), static_cast<uint32_t>(getpid()), windowId);
}

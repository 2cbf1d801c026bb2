// The random seed of a run without --seed: the clock in seconds mixed with what differs
// between instances started in the same second (one per monitor under XScreenSaver and
// xsecurelock), so each monitor gets its own scene.
#pragma once

#include <cstdint>

uint32_t MixInstanceSeed(uint32_t clockSeconds, uint32_t processId, uint64_t windowId);

// The seed for this process now: the clock mixed with its process id and windowId.
uint32_t InstanceSeedNow(uint64_t windowId);

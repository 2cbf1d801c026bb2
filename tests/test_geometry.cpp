#include <gtest/gtest.h>

#include <cmath>

#include "world/geometry.h"

TEST(Random, SequenceAfterSeedingWithOne) {
    SeedRandom(1);
    EXPECT_EQ(Rand15(), 41);
    EXPECT_EQ(Rand15(), 18467);
    EXPECT_EQ(Rand15(), 6334);
}

// The saver host's window timers.
#include <gtest/gtest.h>

#include "frontend/core/host_timers.h"

TEST(HostTimers, FiresEachPeriodAndSkipsWhatASlowTickMissed) {
    HostTimers t;
    EXPECT_EQ(t.WaitTime(0), -1);
    t.Set(1, 1000, 30);
    EXPECT_EQ(t.WaitTime(1000), 30);
    EXPECT_EQ(t.TakeDue(1029), 0);
    EXPECT_EQ(t.WaitTime(1029), 1);
    EXPECT_EQ(t.TakeDue(1030), 1);
    EXPECT_EQ(t.TakeDue(1030), 0);  // once per period
    EXPECT_EQ(t.WaitTime(1030), 30);

    // A tick that took 100 ms: one firing now, the next on the timer's own 30 ms grid.
    EXPECT_EQ(t.TakeDue(1160), 1);
    EXPECT_EQ(t.TakeDue(1160), 0);
    EXPECT_EQ(t.WaitTime(1160), 20);  // due at 1180
    EXPECT_EQ(t.TakeDue(1180), 1);
}

TEST(HostTimers, KillSetAndTheOrderOfCoincidingTimers) {
    HostTimers t;
    t.Set(1, 90, 30);
    t.Set(2, 0, 120);
    EXPECT_EQ(t.TakeDue(120), 2);  // both due: the Armageddon timer first
    EXPECT_EQ(t.TakeDue(120), 1);
    EXPECT_EQ(t.TakeDue(120), 0);

    t.Kill(2);
    EXPECT_FALSE(t.Running(2));
    EXPECT_EQ(t.TakeDue(1000), 1);
    EXPECT_EQ(t.TakeDue(1000), 0);

    // Setting a running timer again starts its period afresh.
    t.Set(1, 1000, 30);
    t.Set(1, 1020, 30);
    EXPECT_EQ(t.TakeDue(1030), 0);
    EXPECT_EQ(t.TakeDue(1050), 1);

    // A period of zero or less still waits a millisecond rather than spinning.
    t.Set(3, 2000, 0);
    EXPECT_EQ(t.WaitTime(2000), 0);  // timer 1 is overdue
    EXPECT_EQ(t.TakeDue(2000), 1);
    EXPECT_EQ(t.TakeDue(2000), 0);
    EXPECT_EQ(t.TakeDue(2001), 3);
}

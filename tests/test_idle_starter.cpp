// The idle starter against a fake idle monitor: when the saver starts, when it does not
// (an inhibitor held, a saver already running), and what follows the saver's end.
#include <gtest/gtest.h>

#include "frontend/idle/idle_starter.h"

namespace {
// Stands for GNOME's idle monitor: the test says when the session is idle or active.
class FakeMonitor : public IdleMonitor {
public:
    bool Watch(int64_t milliseconds, IdleEvents* e) override {
        watched = milliseconds;
        events = e;
        return true;
    }
    const char* Name() const override { return "a fake monitor"; }
    void Idle() { events->OnIdle(); }
    void Active() { events->OnActive(); }

    int64_t watched = 0;           // what the starter asked for
    IdleEvents* events = nullptr;  // where reports go
};

class FakeInhibitors : public InhibitionProbe {
public:
    bool Inhibited() override {
        ++asked;
        return held > 0;
    }
    int held = 0;   // inhibitors held by applications
    int asked = 0;  // how often the starter asked
};

class FakeLauncher : public SaverLauncher {
public:
    bool Launch() override {
        ++launched;
        return works;
    }
    int launched = 0;   // start attempts
    bool works = true;  // the saver program can be started
};

struct IdleStarterTest : testing::Test {
    FakeMonitor monitor;
    FakeInhibitors inhibitors;
    FakeLauncher launcher;
    IdleStarter starter{&launcher, &inhibitors};
    void SetUp() override { ASSERT_TRUE(monitor.Watch(5 * 60 * 1000, &starter)); }
};

TEST_F(IdleStarterTest, IdleStartsTheSaverOnceUntilItEnds) {
    monitor.Idle();
    EXPECT_EQ(launcher.launched, 1);
    EXPECT_TRUE(starter.SaverRunning());
    monitor.Idle();  // reported again while running
    monitor.Active();
    monitor.Idle();
    EXPECT_EQ(launcher.launched, 1) << "a second saver while one runs";
    starter.OnSaverExited();  // closed on the user's input
    monitor.Active();
    EXPECT_EQ(launcher.launched, 1);
    monitor.Idle();
    EXPECT_EQ(launcher.launched, 2);
}

TEST_F(IdleStarterTest, ResumedBeforeTheTimeStartsNothing) {
    monitor.Active();
    EXPECT_EQ(launcher.launched, 0);
    EXPECT_EQ(inhibitors.asked, 0);
}

TEST_F(IdleStarterTest, NeverWhileInhibited) {
    inhibitors.held = 1;  // a video plays
    monitor.Idle();
    EXPECT_EQ(launcher.launched, 0);
    EXPECT_EQ(inhibitors.asked, 1) << "asked afresh when idle";
    inhibitors.held = 2;
    starter.OnInhibitionChanged();
    EXPECT_EQ(launcher.launched, 0);
    // The video ends while nobody is at the desk: the saver starts then.
    inhibitors.held = 0;
    starter.OnInhibitionChanged();
    EXPECT_EQ(launcher.launched, 1);
}

TEST_F(IdleStarterTest, InhibitorReleasedAfterTheUserCameBack) {
    inhibitors.held = 1;
    monitor.Idle();
    monitor.Active();
    inhibitors.held = 0;
    starter.OnInhibitionChanged();
    EXPECT_EQ(launcher.launched, 0) << "the user is at the desk";
    monitor.Idle();
    EXPECT_EQ(launcher.launched, 1);
}

TEST_F(IdleStarterTest, SaverThatEndsByItselfIsNotRestartedInALoop) {
    monitor.Idle();
    starter.OnSaverExited();  // it failed at once, the user still away
    starter.OnInhibitionChanged();
    monitor.Idle();  // a monitor repeating itself without activity between
    EXPECT_EQ(launcher.launched, 2) << "one retry per idle report, not a loop";
    starter.OnSaverExited();
    EXPECT_FALSE(starter.SaverRunning());
}

TEST_F(IdleStarterTest, SaverThatCannotStart) {
    launcher.works = false;
    monitor.Idle();
    EXPECT_EQ(launcher.launched, 1);
    EXPECT_FALSE(starter.SaverRunning());
    EXPECT_EQ(starter.Launches(), 0);
    launcher.works = true;
    monitor.Active();
    monitor.Idle();
    EXPECT_TRUE(starter.SaverRunning());
}

TEST(IdleStarter, WithoutAProbeTheMonitorDecides) {
    FakeLauncher launcher;
    IdleStarter starter(&launcher, nullptr);
    starter.OnIdle();
    EXPECT_EQ(launcher.launched, 1);
}
}  // namespace

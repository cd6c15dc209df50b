// The leave time and the time away: when it is written, how it is read back, and what a
// clock set back or an unreadable text make of it.

#include <gtest/gtest.h>

#include "economy/TimeLastSession.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/LocalClock.h"
#include "support/TempStore.h"

namespace kw {
namespace {

class TimeLastSessionTest : public ::testing::Test {
protected:
    TimeLastSessionTest() {
        LocalClock::UseVirtualClock(*DateTime::FromCivil(2026, 3, 1, 0, 0, 30));
    }
    ~TimeLastSessionTest() override {
        StaticRegistry::ResetAll();
        LocalClock::UseRealClock();
    }
    TimeLastSession* Create() {
        return GameObject::Create("Session")->AddComponent<TimeLastSession>();
    }

    test::TempStore store_;
    World world_;
};

TEST_F(TimeLastSessionTest, TheTimeAwayIsNowMinusTheSavedLeaveTime) {
    EXPECT_EQ(TimeLastSession::ts, 0);
    Create();  // nothing saved: no time away
    EXPECT_EQ(TimeLastSession::ts, 0);

    store_.store().SetString("LastSession", "02/28/2026 23:00:00");  // across a month's end
    LocalClock::Jump(0.25);
    Create();
    EXPECT_DOUBLE_EQ(TimeLastSession::ts, 3630.25);

    // Unreadable: the time away stays as it was. A clock set back: none at all.
    store_.store().SetString("LastSession", "yesterday");
    Create();
    EXPECT_DOUBLE_EQ(TimeLastSession::ts, 3630.25);
    store_.store().SetString("LastSession", "03/01/2026 01:00:00");
    Create();
    EXPECT_EQ(TimeLastSession::ts, 0);

    StaticRegistry::ResetAll();  // a relaunch
    EXPECT_EQ(TimeLastSession::ts, 0);
}

TEST_F(TimeLastSessionTest, LeavingWritesTheLocalTimeInWholeSeconds) {
    Create();
    LocalClock::Jump(0.9);
    const struct {
        void (*event)(World&);
        bool writes;
    } cases[] = {
        {[](World& w) { w.SendApplicationPause(false); }, false},
        {[](World& w) { w.SendApplicationFocus(false); }, false},
        {[](World& w) { w.SendApplicationPause(true); }, true},
        {[](World& w) { w.SendApplicationFocus(true); }, true},
        {[](World& w) { w.SendApplicationQuit(); }, true},
    };
    int i = 0;
    for (const auto& c : cases) {
        store_.store().DeleteAll();
        c.event(world_);
        EXPECT_EQ(store_.store().HasKey("LastSession"), c.writes) << "case " << i;
        if (c.writes) {
            EXPECT_EQ(store_.store().GetString("LastSession"), "03/01/2026 00:00:30");
        }
        ++i;
    }
    store_.store().DeleteAll();
    world_.FindObjectOfType<TimeLastSession>()->SaveTime();
    EXPECT_EQ(store_.store().GetString("LastSession"), "03/01/2026 00:00:30");
}

}  // namespace
}  // namespace kw

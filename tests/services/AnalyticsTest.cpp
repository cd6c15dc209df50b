// The analytics client's start-up and the vendor's service: the client's set-up runs on
// the main thread whatever thread the check answers on, the install's id becomes the user
// id, the login follows every start, the token arrival is logged without the token, and
// a service that is not ready sends nothing.

#include <gtest/gtest.h>

#include "host/core/GameObject.h"
#include "host/core/MainThread.h"
#include "services/FirebaseAnalyticsController.h"
#include "services/FirebaseManager.h"
#include "services/LevelAnalytics.h"
#include "services/ServiceScene.h"

namespace kw::test {
namespace {

using AnalyticsTest = ServiceScene;

TEST_F(AnalyticsTest, TheReadyClientTakesTheInstallsIdAndLogsIn) {
    auto* manager = GameObject::Create("Services")->AddComponent<FirebaseManager>();
    // The check answers inside the call, as on a thread of the client's: the set-up waits
    // for the main thread's turn.
    manager->Init();
    EXPECT_FALSE(FirebaseManager::IsInitialised());
    EXPECT_EQ(MainThread::Pending(), 1u);
    Frames();
    EXPECT_TRUE(FirebaseManager::IsInitialised());
    EXPECT_EQ(analytics.userId, Services::DeviceIdentifier());
    EXPECT_EQ(analytics.crashUserId, analytics.userId);
    EXPECT_EQ(analytics.events, std::vector<std::string>{"app:login"});
    EXPECT_TRUE(analytics.token && analytics.message);
    EXPECT_EQ(FirebaseManager::PendingModules(), 0u);

    // The next scene's client starts again: one more login; the old listener is gone.
    world.UnloadScene();
    Frames();
    EXPECT_FALSE(analytics.token);
    GameObject::Create("Services")->AddComponent<FirebaseManager>();
    Frames();
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"app:login", "app:login"}));
    EXPECT_TRUE(analytics.token);
}

TEST_F(AnalyticsTest, UnresolvedDependenciesLeaveTheClientSilent) {
    analytics.status = DependencyStatus::UnavailableMissing;
    GameObject::Create("Services")->AddComponent<FirebaseManager>();
    Frames();
    EXPECT_FALSE(FirebaseManager::IsInitialised());
    EXPECT_TRUE(analytics.userId.empty());
    FirebaseAnalyticsController::Instance().EventsAdReawrd("SpellsBuy");
    FirebaseAnalyticsController::Instance().EventLevelStart("5");  // not guarded
    EXPECT_EQ(analytics.events, std::vector<std::string>{"app:level_start=5"});
}

TEST_F(AnalyticsTest, TheVendorsServiceReportsOnlyOnceStarted) {
    LevelAnalytics::GameLevel(5);
    GameObject::Create("Services")->AddComponent<LevelAnalytics>();
    Frames();
    EXPECT_TRUE(LevelAnalytics::BInit);
    LevelAnalytics::GameLevel(5);
    LevelAnalytics::EventsAdReawrd("interstitial");
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"engine:gameLevel=5",
                                                          "engine:ad_impression=interstitial"}));
}

TEST_F(AnalyticsTest, AFailedVendorStartSilencesItsReports) {
    analytics.engineOk = false;
    GameObject::Create("Services")->AddComponent<LevelAnalytics>();
    Frames();
    EXPECT_FALSE(LevelAnalytics::BInit);
    LevelAnalytics::GameLevel(5);
    LevelAnalytics::EventsAdReawrd("banner");
    EXPECT_TRUE(analytics.events.empty());
}

}  // namespace
}  // namespace kw::test

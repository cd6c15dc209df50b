// Start-up of the ad network and the interstitial: the network starts once per launch,
// the consent dialog opens only for an EU user whose consent is not yet given, the
// interstitial is handed to the automatic loader only after a successful start, and its
// impression is reported when it shows, not when it is asked for.

#include <gtest/gtest.h>

#include "host/core/GameObject.h"
#include "host/services/ServiceSettings.h"
#include "services/ATController.h"
#include "services/FirebaseManager.h"
#include "services/LevelAnalytics.h"
#include "services/ServiceScene.h"
#include "services/interstitialScenes.h"

namespace kw::test {
namespace {

const std::string kPlacement = settings::kInterstitialPlacement;

// Build is left to each test instead of the constructor, so the network's answers and the rewarded
// registration can be set before the start-up runs.
class InterstitialTest : public ServiceScene {
protected:
    // The scene's two components, and the analytics services ready to send.
    void Build() {
        GameObject::Create("ATController")->AddComponent<ATController>();
        inter = GameObject::Create("Services")->AddComponent<interstitialScenes>();
        FirebaseManager::isInitialised = true;
        LevelAnalytics::BInit = true;
        // The default of three frames carries the start-up through, so the tests can check its
        // results as soon as Build returns.
        Frames();
    }
    interstitialScenes* inter = nullptr;
};

TEST_F(InterstitialTest, ASuccessfulStartLoadsTheInterstitialAndItsShowIsReported) {
    int rewardedRegistrations = 0;
    // Set before Build because the start-up inside it makes the call. The lambda holds a reference
    // to a local, so the registration is cleared again before the test ends.
    ATController::SetRewardedRegistration([&] { ++rewardedRegistrations; });
    Build();
    EXPECT_TRUE(ads.Started());
    EXPECT_EQ(rewardedRegistrations, 1);
    EXPECT_TRUE(ads.IsReady(AdUnit::AutoInterstitial, kPlacement));
    // Loading alone reports nothing; the events below therefore come from the show.
    EXPECT_TRUE(analytics.events.empty());

    inter->showAutoAd();
    Frames();
    ASSERT_TRUE(ads.Shown().has_value());
    EXPECT_EQ(ads.Shown()->scenarioId, settings::kInterstitialScenario);
    // Comparing the whole list also fixes the order and the count: one report to each service, the
    // app's first.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"app:ad_impression=interstitial",
                                                          "engine:ad_impression=interstitial"}));
    ATController::SetRewardedRegistration(nullptr);
}

TEST_F(InterstitialTest, AFailedStartRegistersNothingAndAShowRequestReportsNothing) {
    int rewardedRegistrations = 0;
    ATController::SetRewardedRegistration([&] { ++rewardedRegistrations; });
    ads.SetInitAnswer(false);
    Build();
    EXPECT_EQ(rewardedRegistrations, 0);
    EXPECT_FALSE(ads.IsReady(AdUnit::AutoInterstitial, kPlacement));
    // The placement was never loaded, so this request must neither show an advert nor leave an
    // event with either service.
    inter->showAutoAd();
    Frames();
    EXPECT_FALSE(ads.Shown().has_value());
    EXPECT_TRUE(analytics.events.empty());
    ATController::SetRewardedRegistration(nullptr);
}

struct ConsentCase {
    bool eu;
    int consent;
    bool dialog;
};

class ConsentTest : public InterstitialTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, TheDialogOpensOnlyForAnEuUserWithoutConsent) {
    const ConsentCase c = GetParam();
    // Both answers go in before Build, whose frames run the start-up that reads them.
    ads.SetEuTraffic(c.eu);
    ads.SetConsentLevel(c.consent);
    Build();
    EXPECT_EQ(ads.ConsentDialogOpen(), c.dialog);
}

// A non-personalized choice counts as consent given: with EU traffic only the unknown level opens
// the dialog, and outside the EU even the unknown level does not.
INSTANTIATE_TEST_SUITE_P(EuAndConsent, ConsentTest,
                         ::testing::Values(ConsentCase{true, ads::kConsentUnknown, true},
                                           ConsentCase{true, ads::kConsentPersonalized, false},
                                           ConsentCase{true, ads::kConsentNonPersonalized, false},
                                           ConsentCase{false, ads::kConsentUnknown, false}));

TEST_F(InterstitialTest, AnotherControllerInALaterSceneLeavesTheRunningOneInCharge) {
    Build();
    ATController* first = ATController::Instance.Get();
    ASSERT_NE(first, nullptr);
    // The kept-alive object outlasts its scene, which is how a later scene's controller can meet
    // it.
    EXPECT_TRUE(first->gameObject().keepAlive());
    GameObject* second = GameObject::Create("ATController");
    second->AddComponent<ATController>();
    Frames();
    EXPECT_EQ(ATController::Instance.Get(), first);
    // The newcomer must be gone, not merely idle: a count of 2 would fail even with Instance
    // unchanged.
    EXPECT_EQ(world.FindObjectsOfType<ATController>().size(), 1u);
}

TEST_F(InterstitialTest,
       TheAutomaticLoaderReachesOnlyTheAdvertHandlersAndAllLeaveWithTheComponent) {
    Build();
    // Both references point into the network, which outlives the component, so they stay valid
    // after the destructions below.
    const AdEvents& autoEvents = ads.Events(AdUnit::AutoInterstitial);
    const AdEvents& handEvents = ads.Events(AdUnit::Interstitial);
    EXPECT_EQ(autoEvents.Count(AdEventKind::Show), 1u);
    EXPECT_EQ(autoEvents.Count(AdEventKind::SourceAttempt), 0u);
    EXPECT_EQ(handEvents.Count(AdEventKind::SourceAttempt), 1u);
    EXPECT_EQ(handEvents.Count(AdEventKind::Show), 1u);

    // The next scene's interstitialScenes takes the automatic loader's events over.
    Destroy(inter->gameObject());
    GameObject::Create("Services")->AddComponent<interstitialScenes>();
    Frames();
    // Still exactly 1 after the handover: 2 would mean the old handler stayed, 0 that its removal
    // took the new one with it.
    EXPECT_EQ(autoEvents.Count(AdEventKind::Show), 1u);
    EXPECT_EQ(handEvents.Count(AdEventKind::Load), 1u);

    // inter still points at the first, destroyed component, so the second is reached through
    // Instance.
    Destroy(interstitialScenes::Instance->gameObject());
    Frames();
    EXPECT_EQ(autoEvents.Count(AdEventKind::Show), 0u);
    EXPECT_EQ(handEvents.Count(AdEventKind::Load), 0u);
}

}  // namespace
}  // namespace kw::test

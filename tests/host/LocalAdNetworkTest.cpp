// The local ad network's state machine as the game's advert screens will meet it: answers
// come later (in the frame's post queue), loads follow fill and failures, a rewarded video
// grants only when the reward is given or the countdown ends, and closing early grants
// nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/MainThread.h"
#include "host/services/LocalAdNetwork.h"
#include "host/services/ServiceSettings.h"

namespace kw {
namespace {

// Listen subscribes to each kind in this table, and the tests compare whole lists of events, so an
// unexpected report fails them. A kind left out here would go unnoticed.
constexpr AdEventKind kAllKinds[] = {
    AdEventKind::Load,       AdEventKind::LoadFail,      AdEventKind::Show,
    AdEventKind::ShowFail,   AdEventKind::VideoStart,    AdEventKind::VideoEnd,
    AdEventKind::VideoFail,  AdEventKind::Click,         AdEventKind::Close,
    AdEventKind::Reward,     AdEventKind::SourceAttempt, AdEventKind::SourceFilled,
    AdEventKind::SourceFail, AdEventKind::Impression};

// The automatic and plain forms of a unit have separate event sources, so each needs its own
// entry.
constexpr AdUnit kAllUnits[] = {AdUnit::AutoRewarded, AdUnit::Rewarded, AdUnit::AutoInterstitial,
                                AdUnit::Interstitial, AdUnit::Banner};

// Writes to the same log as the advert events, so a test can check where the start's answer falls
// among them. The log is held by reference and must outlive the recorder.
struct InitRecorder : AdInitListener {
    std::vector<std::string>& log;
    explicit InitRecorder(std::vector<std::string>& l) : log(l) {}
    void OnSuccess() override { log.push_back("init ok"); }
    void OnFail(const std::string& message) override { log.push_back("init fail: " + message); }
};

struct LocationRecorder : AdLocationListener {
    std::vector<int> codes;
    void OnLocation(int code) override { codes.push_back(code); }
};

class LocalAdNetworkTest : public ::testing::Test {
protected:
    // The post queue is shared by all tests in the process. It is cleared before and after each
    // one, since a leftover callback could reach a network or fixture that no longer exists.
    void SetUp() override {
        MainThread::Clear();
        Listen(net);
    }
    void TearDown() override { MainThread::Clear(); }

    void Listen(LocalAdNetwork& n) {
        for (AdUnit unit : kAllUnits) {
            for (AdEventKind kind : kAllKinds) {
                // unit and kind are captured by value because the handler runs long after the
                // loops have ended.
                n.Events(unit).Subscribe(
                    kind, [this, unit, kind](const AdEvents&, const AdEvent& e) {
                        // Gives lines such as "auto-rewarded load", or "auto-rewarded video-fail
                        // (no advert is ready)" when there is an error message.
                        std::string line = std::string(AdUnitName(unit)) + " " + AdEventName(kind);
                        if (!e.errorMessage.empty()) line += " (" + e.errorMessage + ")";
                        seen.push_back(line);
                    });
            }
        }
    }

    // Delivers what the network posted and returns it, as the next frame would.
    std::vector<std::string> Frame() {
        MainThread::Drain();
        // The swap leaves seen empty, so each call returns only what arrived since the one before.
        // The vector itself stays in place, which keeps the recorder's reference valid.
        std::vector<std::string> out;
        out.swap(seen);
        return out;
    }

    // Starts the network with one automatic rewarded placement. The events of the start are thrown
    // away, so the test's next Frame begins with its own.
    void Start() {
        net.Init(settings::kAdAppId, settings::kAdAppKey, std::make_shared<InitRecorder>(seen));
        net.AddAutoLoad(AdUnit::AutoRewarded, {kRewarded});
        Frame();
    }

    const std::string kRewarded = settings::kRewardedPlacement;
    const std::string kInterstitial = settings::kInterstitialPlacement;
    LocalAdNetwork net;
    std::vector<std::string> seen;
};

using Events = std::vector<std::string>;

TEST_F(LocalAdNetworkTest, ARewardedShowReportsInOrderAndOnlyInTheNextFrame) {
    net.Init(settings::kAdAppId, settings::kAdAppKey, std::make_shared<InitRecorder>(seen));
    net.AddAutoLoad(AdUnit::AutoRewarded, {kRewarded});
    EXPECT_TRUE(seen.empty()) << "nothing is reported from inside the calls";
    // State changes at once and only the reports wait: the placement is ready before its load
    // event has been delivered.
    EXPECT_TRUE(net.IsReady(AdUnit::AutoRewarded, kRewarded));
    EXPECT_EQ(Frame(), (Events{"init ok", "auto-rewarded load"}));

    net.Show(AdUnit::AutoRewarded, kRewarded, {{ads::kScenarioKey, std::string("s1")}});
    EXPECT_EQ(net.Shown()->scenarioId, "s1");
    // Showing uses up the loaded advert. The placement is ready again only after a new load, which
    // the automatic unit starts when the advert closes.
    EXPECT_FALSE(net.IsReady(AdUnit::AutoRewarded, kRewarded));
    EXPECT_EQ(Frame(), (Events{"auto-rewarded video-start"}));

    EXPECT_TRUE(net.GrantReward());
    EXPECT_TRUE(net.GrantReward());  // a second reward event for one view is a second grant
    EXPECT_TRUE(net.CloseAdvert());
    // Two grants give two rewards but a single video-end. The reload after the close is reported
    // in the same frame.
    EXPECT_EQ(Frame(),
              (Events{"auto-rewarded video-end", "auto-rewarded reward", "auto-rewarded reward",
                      "auto-rewarded close", "auto-rewarded load"}));
    EXPECT_FALSE(net.Shown());
    EXPECT_FALSE(net.GrantReward()) << "no advert on screen, no reward";
    EXPECT_TRUE(Frame().empty());
}

TEST_F(LocalAdNetworkTest, NoFillFailsLoadsAndShowsUntilFillReturns) {
    // Set before Start, so the first automatic load already fails; Start discards that report.
    net.SetFill(false);
    Start();
    EXPECT_FALSE(net.IsReady(AdUnit::AutoRewarded, kRewarded));
    // Without a loaded advert nothing goes on screen. A rewarded unit reports this as video-fail,
    // an interstitial as show-fail.
    net.Show(AdUnit::AutoRewarded, kRewarded, {});
    EXPECT_FALSE(net.Shown());
    EXPECT_EQ(Frame(), (Events{"auto-rewarded video-fail (no advert is ready)"}));
    net.SetFill(true);  // the automatic loader tries again on its own
    EXPECT_EQ(Frame(), (Events{"auto-rewarded load"}));
}

TEST_F(LocalAdNetworkTest, TheFirstFrameShowsNoFillBeforeAnyShow) {
    net.SetFill(false);
    net.Init(settings::kAdAppId, settings::kAdAppKey, std::make_shared<InitRecorder>(seen));
    // The same calls as Start, but made here because Start would swallow the load-fail this test
    // is about.
    net.AddAutoLoad(AdUnit::AutoRewarded, {kRewarded});
    EXPECT_EQ(Frame(), (Events{"init ok", "auto-rewarded load-fail (no fill)"}));
}

TEST_F(LocalAdNetworkTest, AFailedStartLeavesEveryPlacementUnloaded) {
    net.SetInitAnswer(false);
    // When the start fails, this automatic placement never tries to load and so reports nothing
    // about loading. Only the explicit Load below gets a load-fail.
    net.AddAutoLoad(AdUnit::AutoInterstitial, {kInterstitial});  // registered before the start
    net.Init(settings::kAdAppId, settings::kAdAppKey, std::make_shared<InitRecorder>(seen));
    net.Load(AdUnit::Interstitial, kInterstitial, {});
    net.Show(AdUnit::AutoInterstitial, kInterstitial, {});
    EXPECT_EQ(Frame(), (Events{"init fail: the network refused to start",
                               "interstitial load-fail (the network has not started)",
                               "auto-interstitial show-fail (no advert is ready)"}));
    EXPECT_FALSE(net.Started());
}

TEST_F(LocalAdNetworkTest, PlacementsRegisteredBeforeTheStartLoadOnceItSucceeds) {
    net.AddAutoLoad(AdUnit::AutoRewarded, {kRewarded});
    // Registering before the start posts nothing, not even a failure; the load waits for Init to
    // succeed.
    EXPECT_TRUE(Frame().empty());
    net.Init(settings::kAdAppId, settings::kAdAppKey, std::make_shared<InitRecorder>(seen));
    EXPECT_EQ(Frame(), (Events{"init ok", "auto-rewarded load"}));
}

TEST_F(LocalAdNetworkTest, AnEmptyAppIdOrKeyIsRefused) {
    // Each refused call gets its own answer, with one message for both causes.
    net.Init("", settings::kAdAppKey, std::make_shared<InitRecorder>(seen));
    net.Init(settings::kAdAppId, "", std::make_shared<InitRecorder>(seen));
    EXPECT_EQ(Frame(), (Events{"init fail: the app id or the app key is empty",
                               "init fail: the app id or the app key is empty"}));
}

TEST_F(LocalAdNetworkTest, OneShotFailuresHitOnlyTheNextLoadOrShow) {
    // The listener may be null; the log then simply has no init line.
    net.Init(settings::kAdAppId, settings::kAdAppKey, nullptr);
    net.FailNextLoad();
    // A plain unit also reports the source's attempt and its outcome, where an automatic one
    // reports just the load. The failure is spent on the first load, so the second is filled.
    net.Load(AdUnit::Interstitial, kInterstitial, {});
    net.Load(AdUnit::Interstitial, kInterstitial, {});
    EXPECT_EQ(Frame(),
              (Events{"interstitial source-attempt", "interstitial source-fail (the load failed)",
                      "interstitial load-fail (the load failed)", "interstitial source-attempt",
                      "interstitial source-filled", "interstitial load"}));
    // A show that fails still uses up the advert. This unit is not automatic, so no load follows
    // and the placement stays empty.
    net.FailNextShow();
    net.Show(AdUnit::Interstitial, kInterstitial, {});
    EXPECT_FALSE(net.Shown());
    EXPECT_FALSE(net.IsReady(AdUnit::Interstitial, kInterstitial)) << "the failed show used it";
    EXPECT_EQ(Frame(), (Events{"interstitial show-fail (the advert could not be shown)"}));
}

TEST_F(LocalAdNetworkTest, AnInterstitialShowsAndClosesWithoutReward) {
    net.Init(settings::kAdAppId, settings::kAdAppKey, nullptr);
    net.AddAutoLoad(AdUnit::AutoInterstitial, {kInterstitial});
    Frame();
    net.Show(AdUnit::AutoInterstitial, kInterstitial, {});
    // The first show has already used the advert, yet the reason given is the one on screen: that
    // check comes before readiness.
    net.Show(AdUnit::AutoInterstitial, kInterstitial, {});  // one advert at a time
    // An advert is on screen here, but an interstitial has no reward to grant.
    EXPECT_FALSE(net.GrantReward());
    EXPECT_TRUE(net.CloseAdvert());
    EXPECT_EQ(Frame(), (Events{"auto-interstitial show", "auto-interstitial video-start",
                               "auto-interstitial show-fail (another advert is on screen)",
                               "auto-interstitial close", "auto-interstitial load"}));
}

TEST_F(LocalAdNetworkTest, WithdrawnPlacementsAreNotLoadedAgain) {
    Start();
    // Withdrawing only stops later loads. After the close no load event follows, and no video-end
    // appears because the advert was closed without a grant.
    net.RemoveAutoLoad(AdUnit::AutoRewarded, {kRewarded});
    net.Show(AdUnit::AutoRewarded, kRewarded, {});  // the advert already loaded still shows
    net.CloseAdvert();
    EXPECT_EQ(Frame(), (Events{"auto-rewarded video-start", "auto-rewarded close"}));
    EXPECT_FALSE(net.IsReady(AdUnit::AutoRewarded, kRewarded));
}

// The window's card: the countdown grants, the close button before it does not.
TEST(LocalAdNetworkTimedTest, TheCountdownGrantsAndAnEarlyCloseDoesNot) {
    // Outside the fixture, so this test has to clear the shared queue itself, here and at the end.
    MainThread::Clear();
    LocalAdNetwork net(/*timed=*/true);
    int rewards = 0, closes = 0;
    net.Events(AdUnit::AutoRewarded).Subscribe(AdEventKind::Reward, [&](auto&, auto&) {
        ++rewards;
    });
    net.Events(AdUnit::AutoRewarded).Subscribe(AdEventKind::Close, [&](auto&, auto&) { ++closes; });
    net.Init(settings::kAdAppId, settings::kAdAppKey, nullptr);
    net.AddAutoLoad(AdUnit::AutoRewarded, {settings::kRewardedPlacement});
    // Ten units inside the button's left and bottom edges.
    const Vec2 closeButton{LocalAdNetwork::kCloseLeft + 10, LocalAdNetwork::kCloseBottom + 10};

    net.Show(AdUnit::AutoRewarded, settings::kRewardedPlacement, {});
    // Stops a tenth of a second short of the end, so the reward must not have come yet.
    net.Advance(LocalAdNetwork::kAdvertSeconds - 0.1);
    MainThread::Drain();
    EXPECT_EQ(rewards, 0);
    EXPECT_NEAR(net.Shown()->remaining, 0.1, 1e-9);
    EXPECT_TRUE(net.TakeTap({540, 960})) << "a tap on the card is the advert's, not the game's";
    EXPECT_TRUE(net.TakeTap(closeButton));
    // Long enough to pass the end if the closed advert were still counting; rewards stays at 0.
    net.Advance(1.0);
    MainThread::Drain();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(net.TakeTap(closeButton)) << "with no card the game gets its taps again";

    // The close loaded the placement again, so it can be shown without a new registration.
    net.Show(AdUnit::AutoRewarded, settings::kRewardedPlacement, {});
    // Reaching exactly zero is enough: the advert grants its reward and closes by itself, bringing
    // closes to 2.
    net.Advance(LocalAdNetwork::kAdvertSeconds);
    MainThread::Drain();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(net.Shown());
    MainThread::Clear();
}

TEST_F(LocalAdNetworkTest, TheUntimedCardWaitsForTheScript) {
    Start();
    net.Show(AdUnit::AutoRewarded, kRewarded, {});
    // The fixture's network is built without the timed flag, so no amount of time ends the advert;
    // a script has to grant or close it.
    net.Advance(60);
    EXPECT_TRUE(net.Shown());
}

TEST_F(LocalAdNetworkTest, LocationIsAnsweredLaterFromTheEuFlagOrTheGivenCode) {
    auto listener = std::make_shared<LocationRecorder>();
    net.RequestLocation(listener);
    EXPECT_TRUE(listener->codes.empty());
    // Changed before the first answer is delivered, yet that answer is still outside the EU: the
    // code is fixed when the request is made, not when the queue is drained.
    net.SetEuTraffic(true);
    EXPECT_TRUE(net.IsEuTraffic());
    net.RequestLocation(listener);
    // A given code takes precedence over the EU flag, which is still on here.
    net.SetLocationCode(7);
    net.RequestLocation(listener);
    MainThread::Drain();
    EXPECT_EQ(listener->codes, (std::vector<int>{ads::kLocationOutsideEu, ads::kLocationInEu, 7}));

    EXPECT_EQ(net.ConsentLevel(), ads::kConsentUnknown);
    net.ShowConsentDialog();
    EXPECT_TRUE(net.ConsentDialogOpen());
    // This point hits neither answer, so the tap is swallowed and the dialog stays open. Once it
    // is closed, the same point goes to the game again.
    EXPECT_TRUE(net.TakeTap({540, 1500})) << "the dialog is modal";
    EXPECT_TRUE(net.ConsentDialogOpen());
    EXPECT_TRUE(net.TakeTap({700, 850}));  // its "No"
    EXPECT_FALSE(net.ConsentDialogOpen());
    EXPECT_EQ(net.ConsentLevel(), ads::kConsentNonPersonalized);
    EXPECT_FALSE(net.TakeTap({540, 1500}));
    net.AnswerConsent(ads::kConsentPersonalized);  // the script's answer, or a settings page
    EXPECT_EQ(net.ConsentLevel(), ads::kConsentPersonalized);
}

TEST_F(LocalAdNetworkTest, ABannerLoadsShowsOnceSeenAndHides) {
    net.Load(AdUnit::Banner, settings::kBannerPlacement, {});
    EXPECT_EQ(Frame(), (Events{"banner load-fail (the network has not started)"}));
    net.Init(settings::kAdAppId, settings::kAdAppKey, nullptr);
    // Scaled to the canvas width of 1080, a 720 by 120 banner is 1080 / 720 * 120 = 180 units
    // high. That puts y = 90 inside the strip and y = 300 above it.
    net.Load(AdUnit::Banner, settings::kBannerPlacement, {{ads::kBannerSizeKey, AdSize{720, 120}}});
    net.ShowBanner(settings::kBannerPlacement, std::string(ads::kPositionBottom));
    ASSERT_TRUE(net.BannerStrip());
    EXPECT_FLOAT_EQ(*net.BannerStrip(), 180.f);  // a sixth of the width, in canvas units
    EXPECT_TRUE(net.TakeTap({540, 90}));
    EXPECT_FALSE(net.TakeTap({540, 300})) << "above the strip the game gets the tap";
    // Hiding keeps the banner loaded, so it can return without a load. Leaving out the position on
    // the next show reuses the last one.
    net.HideBanner(settings::kBannerPlacement);
    EXPECT_FALSE(net.BannerStrip());
    net.ShowBanner(settings::kBannerPlacement, std::nullopt);  // again, where it was
    EXPECT_TRUE(net.BannerStrip());
    // Shown twice but with one impression, since only the first showing counts. The click comes
    // from the tap at y = 90.
    EXPECT_EQ(Frame(), (Events{"banner source-attempt", "banner source-filled", "banner load",
                               "banner impression", "banner click"}));
    net.RemoveBanner(settings::kBannerPlacement);
    net.ShowBanner(settings::kBannerPlacement, std::nullopt);
    EXPECT_FALSE(net.BannerStrip()) << "a removed banner needs a new load";
}

TEST_F(LocalAdNetworkTest, ARemovedHandlerHearsNothingAndARestartForgetsTheLaunch) {
    int loads = 0;
    const int token =
        net.Events(AdUnit::AutoRewarded).Subscribe(AdEventKind::Load, [&](auto&, auto&) {
            ++loads;
        });
    // Removed before the start's load is reported, so the count stays 0 although the fixture's own
    // handlers still hear that load.
    net.Events(AdUnit::AutoRewarded).Unsubscribe(token);
    Start();
    EXPECT_EQ(loads, 0);

    net.SetFill(false);
    net.Show(AdUnit::AutoRewarded, kRewarded, {});
    net.Restart();  // the show's report was still queued: it belonged to the old launch
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(net.Started());
    EXPECT_FALSE(net.Shown());
    // Restart drops the subscriptions too, including those made by Listen. A test that wants
    // events afterwards has to subscribe again.
    EXPECT_EQ(net.Events(AdUnit::AutoRewarded).Count(AdEventKind::Load), 0u);
    // The fill setting survives the restart, while the start, the advert on screen and the grants
    // go back to their initial state.
    EXPECT_EQ(net.Summary(), "started=no fill=off showing=none granted=0 banner=none consent=2")
        << "the conditions stay";
}

}  // namespace
}  // namespace kw

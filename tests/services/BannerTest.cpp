// The banner: a request as wide as the screen and a sixth as high, shown at the bottom as
// soon as it loads, asked again 30 seconds after every failure, its impression reported
// when it is seen; its handlers leave with the component.

#include <gtest/gtest.h>

#include "host/core/GameObject.h"
#include "host/services/ServiceSettings.h"
#include "services/ATController.h"
#include "services/FirebaseManager.h"
#include "services/LevelAnalytics.h"
#include "services/ServiceScene.h"
#include "services/bannerScenes.h"

namespace kw::test {
namespace {

class BannerTest : public ServiceScene {
protected:
    void Build() {
        GameObject::Create("ATController")->AddComponent<ATController>();
        banner = GameObject::Create("Services")->AddComponent<bannerScenes>();
        FirebaseManager::isInitialised = true;
        LevelAnalytics::BInit = true;
        Frames();
    }
    int Reports() const {
        int n = 0;
        for (const std::string& e : analytics.events) n += e == "app:ad_impression=banner";
        return n;
    }
    bannerScenes* banner = nullptr;
};

TEST_F(BannerTest, ALoadedBannerShowsAtTheBottomAtOnceAndIsReportedWhenSeen) {
    Build();
    EXPECT_EQ(banner->screenWidth, 1080);
    banner->loadBannerAd();
    Frames();
    ASSERT_TRUE(ads.BannerStrip().has_value());
    EXPECT_FLOAT_EQ(*ads.BannerStrip(), 180.f);
    EXPECT_NE(ads.Summary().find("banner=shown"), std::string::npos) << ads.Summary();
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"app:ad_impression=banner",
                                                          "engine:ad_impression=banner"}));
}

TEST_F(BannerTest, TheHeightIsASixthOfTheWidthRoundedDown) {
    Build();
    banner->screenWidth = 1085;
    banner->loadBannerAd();
    Frames();
    ASSERT_TRUE(ads.BannerStrip().has_value());
    EXPECT_FLOAT_EQ(*ads.BannerStrip(), 180.f * 1080.f / 1085.f);
}

TEST_F(BannerTest, FailuresAreRetriedEveryThirtySecondsWithoutLimit) {
    ads.SetFill(false);
    Build();
    banner->loadBannerAd();
    Run(29);
    EXPECT_NE(ads.Summary().find("banner=failed"), std::string::npos);
    Run(60);  // the requests at 30 and 60 seconds fail too
    ads.SetFill(true);
    EXPECT_FALSE(ads.BannerStrip().has_value());
    Run(2);  // the fourth request, at 90 seconds, fills
    EXPECT_TRUE(ads.BannerStrip().has_value());
    EXPECT_EQ(Reports(), 1);
}

TEST_F(BannerTest, ItsHandlersLeaveWithTheComponent) {
    Build();
    const AdEvents& events = ads.Events(AdUnit::Banner);
    EXPECT_EQ(events.Count(AdEventKind::Load), 1u);
    EXPECT_EQ(events.Count(AdEventKind::Impression), 1u);
    Destroy(banner->gameObject());
    Frames();
    EXPECT_EQ(events.Count(AdEventKind::Load), 0u);
    EXPECT_EQ(events.Count(AdEventKind::Impression), 0u);
}

}  // namespace
}  // namespace kw::test

#pragma once
// The banner placement: loads a banner as wide as the screen, shows it at the bottom as
// soon as it loads and tries again 30 seconds after every failed load. The "banner"
// analytics reports go out when the network reports the banner seen. Nothing in the game
// asks for the first banner; a scene binding (or a developer) calls loadBannerAd.

#include <string>
#include <vector>

#include "host/core/Singleton.h"
#include "host/services/AdEvents.h"

namespace kw {

class bannerScenes : public MonoSingleton<bannerScenes> {
public:
    // Seconds from a failed load to the next request.
    static constexpr float kRetrySeconds = 30;

    // Setting: the banner placement.
    static std::string mPlacementId_banner_all;
    // The screen width in pixels, read once at start.
    int screenWidth = 0;

    void loadBannerAd();
    void showBannerAd();
    void hideBannerAd();
    void reshowBannerAd();
    void removeBannerAd();
    void gotoMainScenes();

    void onAdLoad(const AdEvents& sender, const AdEvent& e);
    void onAdLoadFail(const AdEvents& sender, const AdEvent& e);
    void onAdAutoRefresh(const AdEvents& sender, const AdEvent& e);
    void onAdAutoRefreshFail(const AdEvents& sender, const AdEvent& e);
    void onAdClick(const AdEvents& sender, const AdEvent& e);
    void onAdClose(const AdEvents& sender, const AdEvent& e);
    void onAdCloseButtonTapped(const AdEvents& sender, const AdEvent& e);
    void onAdImpress(const AdEvents& sender, const AdEvent& e);
    void startLoadingADSource(const AdEvents& sender, const AdEvent& e);
    void finishLoadingADSource(const AdEvents& sender, const AdEvent& e);
    void failToLoadADSource(const AdEvents& sender, const AdEvent& e);
    void startBiddingADSource(const AdEvents& sender, const AdEvent& e);
    void finishBiddingADSource(const AdEvents& sender, const AdEvent& e);
    void failBiddingADSource(const AdEvents& sender, const AdEvent& e);

    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder& t);

private:
    std::vector<int> _tokens;
};

}  // namespace kw

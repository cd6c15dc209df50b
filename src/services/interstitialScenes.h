#pragma once
// The interstitial placement: logs the network's interstitial events, and shows the
// automatically loaded interstitial when the level flow asks (restart and next level, from
// level index 3). The two "interstitial" analytics reports go out when the network
// reports the advert on screen, so a show request that finds nothing loaded reports
// nothing. The other operations are a developer's buttons.

#include <string>
#include <vector>

#include "host/core/Singleton.h"
#include "host/services/AdEvents.h"

namespace kw {

class interstitialScenes : public MonoSingleton<interstitialScenes> {
public:
    // Settings: the placement and its scenario.
    static std::string mPlacementId_interstitial_all;
    static std::string showingScenario;
    // The placement is registered for automatic loading (the network got ready); a scene
    // loaded later subscribes to the automatic loader at its start.
    static bool autoLoading;

    // Subscribes the nine advert handlers to the automatic loader and registers the
    // placement for automatic loading (the network is ready).
    void addAutoLoadAdPlacementID();
    // Shows the automatic loader's interstitial in the showing scenario.
    void showAutoAd();
    void show(const std::string& sid);
    void loadInterstitialAd();
    void isReady();
    void showInterstitialAd();
    void autoReadyForPlacementID();
    void remove();
    void removeAutoLoadAdPlacementID();
    void gotoMainScenes();

    // Handlers of the network's events (sender, event record).
    void onAdLoad(const AdEvents& sender, const AdEvent& e);
    void onAdClick(const AdEvents& sender, const AdEvent& e);
    void onAdClose(const AdEvents& sender, const AdEvent& e);
    void onShow(const AdEvents& sender, const AdEvent& e);
    void onAdLoadFail(const AdEvents& sender, const AdEvent& e);
    void onAdShowFail(const AdEvents& sender, const AdEvent& e);
    void startVideoPlayback(const AdEvents& sender, const AdEvent& e);
    void endVideoPlayback(const AdEvents& sender, const AdEvent& e);
    void failVideoPlayback(const AdEvents& sender, const AdEvent& e);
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
    // Subscribes the first `count` handlers to one unit's events, keeping their tokens.
    void Subscribe(AdEvents& events, size_t count, std::vector<int>& tokens);
    std::vector<int> _handTokens;
    std::vector<int> _autoTokens;
};

}  // namespace kw

/*
 * Drives one banner placement through the advert network. Start stores the canvas width and
 * subscribes a table of member handlers to the banner events; OnDestroy hands the tokens back. A
 * load request is answered later by an event: success shows the banner, failure schedules another
 * load, and an impression is reported to two analytics services. The other handlers write to the
 * log or pass the event to a shared source logger. Loading uses the width that Start stores, so it
 * has to come after Start.
 */
#include "services/bannerScenes.h"

#include <iterator>

#include "host/core/Ref.h"
#include "host/media/Camera.h"
#include "host/platform/Log.h"
#include "host/services/ServiceSettings.h"
#include "host/services/Services.h"
#include "services/AdSourceLog.h"
#include "services/FirebaseAnalyticsController.h"
#include "services/LevelAnalytics.h"

namespace kw {

std::string bannerScenes::mPlacementId_banner_all = settings::kBannerPlacement;
KW_STATIC(bannerScenes, mPlacementId_banner_all)

namespace {
using Handler = void (bannerScenes::*)(const AdEvents&, const AdEvent&);
// Pairs an event kind with the member that handles it, so that one loop can subscribe them.
struct Binding {
    AdEventKind kind;
    Handler handler;
};
// A new row is enough to subscribe a handler, since Start walks the whole table and keeps one
// token per row.
const Binding kBindings[] = {
    {AdEventKind::Load, &bannerScenes::onAdLoad},
    {AdEventKind::LoadFail, &bannerScenes::onAdLoadFail},
    {AdEventKind::AutoRefresh, &bannerScenes::onAdAutoRefresh},
    {AdEventKind::AutoRefreshFail, &bannerScenes::onAdAutoRefreshFail},
    {AdEventKind::Click, &bannerScenes::onAdClick},
    {AdEventKind::Close, &bannerScenes::onAdClose},
    {AdEventKind::CloseTapped, &bannerScenes::onAdCloseButtonTapped},
    {AdEventKind::Impression, &bannerScenes::onAdImpress},
    {AdEventKind::SourceAttempt, &bannerScenes::startLoadingADSource},
    {AdEventKind::SourceFilled, &bannerScenes::finishLoadingADSource},
    {AdEventKind::SourceFail, &bannerScenes::failToLoadADSource},
    {AdEventKind::BiddingAttempt, &bannerScenes::startBiddingADSource},
    {AdEventKind::BiddingFilled, &bannerScenes::finishBiddingADSource},
    {AdEventKind::BiddingFail, &bannerScenes::failBiddingADSource},
};
}  // namespace

void bannerScenes::Start() {
    // The width is the camera's canvas width, cut to a whole number.
    screenWidth = static_cast<int>(Camera::kCanvasWidth);
    AdEvents& events = Services::Ads().Events(AdUnit::Banner);
    // The handlers capture a Ref instead of this and look the component up at each event; when the
    // lookup gives null they do nothing.
    const Ref<bannerScenes> self(this);
    for (const Binding& b : kBindings) {
        const Handler h = b.handler;
        _tokens.push_back(events.Subscribe(b.kind, [self, h](const AdEvents& s, const AdEvent& e) {
            if (bannerScenes* me = self.Get()) (me->*h)(s, e);
        }));
    }
}

void bannerScenes::OnDestroy() {
    AdEvents& events = Services::Ads().Events(AdUnit::Banner);
    for (int token : _tokens) events.Unsubscribe(token);
    // With the list emptied, a second call has no token to give back twice.
    _tokens.clear();
}

void bannerScenes::loadBannerAd() {
    // Integer division makes the height one sixth of the width, rounded down: 1080 gives 180 and
    // 1000 gives 166. Before Start the width is 0, which gives a size of 0 by 0.
    const AdSize size{screenWidth, screenWidth / 6};
    AdExtras extras;
    extras[ads::kBannerSizeKey] = size;
    extras[ads::kAdaptiveWidthKey] = int64_t{size.width};
    extras[ads::kAdaptiveOrientationKey] = ads::kOrientationPortrait;
    Services::Ads().Load(AdUnit::Banner, mPlacementId_banner_all, extras);
}

// The status and cache texts are only logged; ShowBanner is called whatever they say.
void bannerScenes::showBannerAd() {
    AdNetwork& ads = Services::Ads();
    log::Info("Developer is banner ready....");
    log::Info("Developer checkAdStatus banner...." +
              ads.StatusText(AdUnit::Banner, mPlacementId_banner_all));
    log::Info("Developer getValidAdCaches banner...." +
              ads.ValidCachesText(AdUnit::Banner, mPlacementId_banner_all));
    ads.ShowBanner(mPlacementId_banner_all, std::string(ads::kPositionBottom));
}

void bannerScenes::hideBannerAd() {
    Services::Ads().HideBanner(mPlacementId_banner_all);
}

// Passes no position, where showBannerAd names the bottom one.
void bannerScenes::reshowBannerAd() {
    Services::Ads().ShowBanner(mPlacementId_banner_all, std::nullopt);
}

void bannerScenes::removeBannerAd() {
    Services::Ads().RemoveBanner(mPlacementId_banner_all);
}

// Writes a log line and loads no scene.
void bannerScenes::gotoMainScenes() {
    log::Info("Developer gotoMainScenes");
}

void bannerScenes::onAdLoad(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdLoad :" + e.placementId);
    showBannerAd();
}
void bannerScenes::onAdLoadFail(const AdEvents&, const AdEvent& e) {
    // The method is named by text, so renaming loadBannerAd means changing this string as well;
    // the compiler cannot catch a mismatch. Each failure schedules one more request, and nothing
    // in this class limits how many.
    Invoke("loadBannerAd", kRetrySeconds);
    log::Info("Developer callback onAdLoadFail : : " + e.placementId +
              "--erg.errorCode:" + e.errorCode + "--msg:" + e.errorMessage);
}
void bannerScenes::onAdAutoRefresh(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdAutoRefresh :" + e.placementId + "->" + e.info.ToJson());
}
// Unlike a failed load, a failed refresh is only logged and schedules no request here.
void bannerScenes::onAdAutoRefreshFail(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdAutoRefreshFail : " + e.placementId +
              "--erg.errorCode:" + e.errorCode + "--msg:" + e.errorMessage);
}
void bannerScenes::onAdClick(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdClick :" + e.placementId + "->" + e.info.ToJson());
}
void bannerScenes::onAdClose(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdClose :" + e.placementId);
}
void bannerScenes::onAdCloseButtonTapped(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdCloseButtonTapped :" + e.placementId + "->" +
              e.info.ToJson());
}
void bannerScenes::onAdImpress(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdImpress :" + e.placementId + "->" + e.info.ToJson());
    // A banner was seen: its impression goes to both analytics services.
    FirebaseAnalyticsController::Instance().EventsAdReawrd("banner");
    LevelAnalytics::EventsAdReawrd("banner");
}
// The six source and bidding handlers differ only in the kind they pass on, which has to agree
// with their row in kBindings.
void bannerScenes::startLoadingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::SourceAttempt, e);
}
void bannerScenes::finishLoadingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::SourceFilled, e);
}
void bannerScenes::failToLoadADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::SourceFail, e);
}
void bannerScenes::startBiddingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::BiddingAttempt, e);
}
void bannerScenes::finishBiddingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::BiddingFilled, e);
}
void bannerScenes::failBiddingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::BiddingFail, e);
}

// The event handlers are not registered by name, because Start reaches them through kBindings.
void bannerScenes::Reflect(TypeBuilder& t) {
    t.Field("screenWidth", &bannerScenes::screenWidth);
    t.Method("loadBannerAd", &bannerScenes::loadBannerAd);
    t.Method("showBannerAd", &bannerScenes::showBannerAd);
    t.Method("hideBannerAd", &bannerScenes::hideBannerAd);
    t.Method("reshowBannerAd", &bannerScenes::reshowBannerAd);
    t.Method("removeBannerAd", &bannerScenes::removeBannerAd);
    t.Method("gotoMainScenes", &bannerScenes::gotoMainScenes);
}

KW_COMPONENT(bannerScenes)

}  // namespace kw

/*
 * Runs one interstitial placement through two advert units: one loaded and shown by hand, the
 * other filled by the network's automatic loader. Start subscribes the full handler table to the
 * first. The second gets only the leading rows, either from addAutoLoadAdPlacementID or, in a
 * later scene, from Start when the static autoLoading is set. Both units call the same handlers,
 * so onShow compares the sender to tell them apart. Tokens are kept in one list per unit, because
 * each goes back to the events object that issued it.
 */
#include "services/interstitialScenes.h"

#include "host/core/Ref.h"
#include "host/platform/Log.h"
#include "host/scene/SceneManager.h"
#include "host/services/ServiceSettings.h"
#include "host/services/Services.h"
#include "services/ATManagerHelper.h"
#include "services/AdSourceLog.h"
#include "services/FirebaseAnalyticsController.h"
#include "services/LevelAnalytics.h"

namespace kw {

std::string interstitialScenes::mPlacementId_interstitial_all = settings::kInterstitialPlacement;
std::string interstitialScenes::showingScenario = settings::kInterstitialScenario;
KW_STATIC(interstitialScenes, mPlacementId_interstitial_all)
KW_STATIC(interstitialScenes, showingScenario)
bool interstitialScenes::autoLoading = false;
KW_STATIC(interstitialScenes, autoLoading)

namespace {
using Handler = void (interstitialScenes::*)(const AdEvents&, const AdEvent&);
// Pairs an event kind with a member handler. Row order matters, because Subscribe takes a leading
// part of the table.
struct Binding {
    AdEventKind kind;
    Handler handler;
};
// The nine advert handlers first: the automatic loader gets only these.
const Binding kBindings[] = {
    {AdEventKind::Load, &interstitialScenes::onAdLoad},
    {AdEventKind::Click, &interstitialScenes::onAdClick},
    {AdEventKind::Close, &interstitialScenes::onAdClose},
    {AdEventKind::Show, &interstitialScenes::onShow},
    {AdEventKind::LoadFail, &interstitialScenes::onAdLoadFail},
    {AdEventKind::ShowFail, &interstitialScenes::onAdShowFail},
    {AdEventKind::VideoStart, &interstitialScenes::startVideoPlayback},
    {AdEventKind::VideoEnd, &interstitialScenes::endVideoPlayback},
    {AdEventKind::VideoFail, &interstitialScenes::failVideoPlayback},
    {AdEventKind::SourceAttempt, &interstitialScenes::startLoadingADSource},
    {AdEventKind::SourceFilled, &interstitialScenes::finishLoadingADSource},
    {AdEventKind::SourceFail, &interstitialScenes::failToLoadADSource},
    {AdEventKind::BiddingAttempt, &interstitialScenes::startBiddingADSource},
    {AdEventKind::BiddingFilled, &interstitialScenes::finishBiddingADSource},
    {AdEventKind::BiddingFail, &interstitialScenes::failBiddingADSource},
};
// Counts the rows from Load to VideoFail. A new advert row has to go before SourceAttempt and
// raise this number, or the last advert row falls outside the part given to the automatic loader.
constexpr size_t kAdvertHandlers = 9;

// Wraps a scenario id as the single extra that the Show calls pass.
AdExtras Scenario(const std::string& sid) {
    return {{ads::kScenarioKey, sid}};
}
// Built on each call, so a later change of the static placement id is picked up.
std::vector<std::string> Placements() {
    return {interstitialScenes::mPlacementId_interstitial_all};
}
}  // namespace

// Binds rows 0 to count - 1: a count of 9 stops after VideoFail, and the full 15 adds the source
// and bidding rows. The count must not exceed the table, as the index is not checked. Tokens are
// appended, so a second run for the same unit would have each event handled twice.
void interstitialScenes::Subscribe(AdEvents& events, size_t count, std::vector<int>& tokens) {
    // Each handler looks the component up through the Ref when its event arrives and does nothing
    // if the result is null.
    const Ref<interstitialScenes> self(this);
    for (size_t i = 0; i < count; ++i) {
        const Handler h = kBindings[i].handler;
        tokens.push_back(
            events.Subscribe(kBindings[i].kind, [self, h](const AdEvents& s, const AdEvent& e) {
                if (interstitialScenes* me = self.Get()) (me->*h)(s, e);
            }));
    }
}

void interstitialScenes::Start() {
    AdNetwork& ads = Services::Ads();
    Subscribe(ads.Events(AdUnit::Interstitial), std::size(kBindings), _handTokens);
    // A scene loaded after the network got ready: this scene's handlers take over the
    // automatic loader's events from those of the scene before.
    if (autoLoading) Subscribe(ads.Events(AdUnit::AutoInterstitial), kAdvertHandlers, _autoTokens);
}

// autoLoading is not touched here: it is static, and the next component's Start needs it to decide
// whether to subscribe to the automatic unit.
void interstitialScenes::OnDestroy() {
    // The automatic loader's handlers go too: a handler must not outlive its component.
    AdNetwork& ads = Services::Ads();
    for (int token : _handTokens) ads.Events(AdUnit::Interstitial).Unsubscribe(token);
    for (int token : _autoTokens) ads.Events(AdUnit::AutoInterstitial).Unsubscribe(token);
    _handTokens.clear();
    // addAutoLoadAdPlacementID takes an empty list to mean not subscribed, so old tokens must not
    // stay in it.
    _autoTokens.clear();
}

void interstitialScenes::addAutoLoadAdPlacementID() {
    AdNetwork& ads = Services::Ads();
    // The list is already filled when Start subscribed the handlers or when this ran before; a
    // second set would send each impression report twice.
    if (_autoTokens.empty()) {
        Subscribe(ads.Events(AdUnit::AutoInterstitial), kAdvertHandlers, _autoTokens);
    }
    autoLoading = true;
    // Registration comes after the subscription, so that events it leads to find their handlers in
    // place.
    ads.AddAutoLoad(AdUnit::AutoInterstitial, Placements());
}

void interstitialScenes::showAutoAd() {
    Services::Ads().Show(AdUnit::AutoInterstitial, mPlacementId_interstitial_all,
                         Scenario(showingScenario));
}

// Takes the scenario from the caller, where showAutoAd uses the static one; both show the
// automatic unit.
void interstitialScenes::show(const std::string& sid) {
    Services::Ads().Show(AdUnit::AutoInterstitial, mPlacementId_interstitial_all, Scenario(sid));
}

// Loads the unit driven by hand, so the matching call to show it is showInterstitialAd, not
// showAutoAd. The option is passed as text, not as a number.
void interstitialScenes::loadInterstitialAd() {
    Services::Ads().Load(AdUnit::Interstitial, mPlacementId_interstitial_all,
                         {{"UseRewardedVideoAsInterstitial", std::string("0")}});
}

// Returns nothing despite its name: readiness, status and cached adverts go to the log, and then
// the scenario entry is sent to the network.
void interstitialScenes::isReady() {
    AdNetwork& ads = Services::Ads();
    const std::string& pid = mPlacementId_interstitial_all;
    log::Info(std::string("Developer isReady interstitial....") +
              (ads.IsReady(AdUnit::Interstitial, pid) ? "True" : "False"));
    log::Info("Developer checkAdStatus interstitial...." +
              ads.StatusText(AdUnit::Interstitial, pid));
    log::Info("Developer getValidAdCaches interstitial...." +
              ads.ValidCachesText(AdUnit::Interstitial, pid));
    ads.EnterScenario(AdUnit::Interstitial, pid, showingScenario);
}

void interstitialScenes::showInterstitialAd() {
    Services::Ads().Show(AdUnit::Interstitial, mPlacementId_interstitial_all,
                         Scenario(showingScenario));
}

// Probes the automatic unit in a different order from isReady: the local extras and the scenario
// entry go out before readiness is read and logged.
void interstitialScenes::autoReadyForPlacementID() {
    AdNetwork& ads = Services::Ads();
    const std::string& pid = mPlacementId_interstitial_all;
    ads.SetLocalExtras(AdUnit::AutoInterstitial, pid,
                       {{"placement_custom_key", std::string("placement_custom")}});
    ads.EnterScenario(AdUnit::AutoInterstitial, pid, showingScenario);
    log::Info(std::string("Developer isReady auto interstitial....") +
              (ads.IsReady(AdUnit::AutoInterstitial, pid) ? "True" : "False"));
    log::Info("Developer checkAutoAdStatus interstitial...." +
              ads.StatusText(AdUnit::AutoInterstitial, pid));
}

// Clearing the flag keeps later scenes from subscribing to the automatic unit. This component's
// own handlers stay until OnDestroy, and their tokens keep a new addAutoLoadAdPlacementID from
// subscribing them twice.
void interstitialScenes::remove() {
    autoLoading = false;
    Services::Ads().RemoveAutoLoad(AdUnit::AutoInterstitial, Placements());
}

void interstitialScenes::removeAutoLoadAdPlacementID() {
    remove();
}

void interstitialScenes::gotoMainScenes() {
    log::Info("Developer gotoMainScenes");
    ATManagerHelper::printLogI("Developer gotoMainScenes....");
    SceneManager::LoadScene("demoMainScenes");
}

void interstitialScenes::onAdLoad(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdLoad :" + e.placementId);
}
void interstitialScenes::onAdClick(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdClick :" + e.placementId + "->" + e.info.ToJson());
}
void interstitialScenes::onAdClose(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdClose :" + e.placementId);
}
void interstitialScenes::onShow(const AdEvents& sender, const AdEvent& e) {
    log::Info("Developer callback onShow :" + e.placementId);
    // An interstitial is on screen: its impression goes to both analytics services.
    if (&sender == &Services::Ads().Events(AdUnit::AutoInterstitial)) {
        // The sender is compared by address, so this branch runs only for the automatic unit; a
        // show event from the unit driven by hand is logged but not reported.
        FirebaseAnalyticsController::Instance().EventsAdReawrd("interstitial");
        LevelAnalytics::EventsAdReawrd("interstitial");
    }
}
// A failed load is only logged; this class requests no new one.
void interstitialScenes::onAdLoadFail(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback onAdLoadFail : : " + e.placementId +
              "--erg.errorCode:" + e.errorCode + "--msg:" + e.errorMessage);
}
void interstitialScenes::onAdShowFail(const AdEvents&, const AdEvent& e) {
    log::Info("Developer callback show fail :" + e.placementId);
}
void interstitialScenes::startVideoPlayback(const AdEvents&, const AdEvent& e) {
    log::Info("Developer startVideoPlayback------->" + e.info.SourceJson());
}
void interstitialScenes::endVideoPlayback(const AdEvents&, const AdEvent& e) {
    log::Info("Developer endVideoPlayback------->" + e.info.SourceJson());
}
void interstitialScenes::failVideoPlayback(const AdEvents&, const AdEvent& e) {
    log::Info("Developer failVideoPlayback------->" + e.info.SourceJson());
}
// The six source and bidding handlers are bound to the unit driven by hand alone, since their rows
// lie past kAdvertHandlers. Each passes on the kind of its own row.
void interstitialScenes::startLoadingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::SourceAttempt, e);
}
void interstitialScenes::finishLoadingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::SourceFilled, e);
}
void interstitialScenes::failToLoadADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::SourceFail, e);
}
void interstitialScenes::startBiddingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::BiddingAttempt, e);
}
void interstitialScenes::finishBiddingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::BiddingFilled, e);
}
void interstitialScenes::failBiddingADSource(const AdEvents&, const AdEvent& e) {
    LogAdSourceEvent(AdEventKind::BiddingFail, e);
}

// The event handlers are left out because kBindings reaches them, and the static settings because
// KW_STATIC names them.
void interstitialScenes::Reflect(TypeBuilder& t) {
    t.Method("addAutoLoadAdPlacementID", &interstitialScenes::addAutoLoadAdPlacementID);
    t.Method("showAutoAd", &interstitialScenes::showAutoAd);
    t.Method("show", &interstitialScenes::show);
    t.Method("loadInterstitialAd", &interstitialScenes::loadInterstitialAd);
    t.Method("isReady", &interstitialScenes::isReady);
    t.Method("showInterstitialAd", &interstitialScenes::showInterstitialAd);
    t.Method("autoReadyForPlacementID", &interstitialScenes::autoReadyForPlacementID);
    t.Method("remove", &interstitialScenes::remove);
    t.Method("removeAutoLoadAdPlacementID", &interstitialScenes::removeAutoLoadAdPlacementID);
    t.Method("gotoMainScenes", &interstitialScenes::gotoMainScenes);
}

KW_COMPONENT(interstitialScenes)

}  // namespace kw

/*
 * Starts the ad network and handles what it reports back. Awake settles which controller owns the
 * launch through Running(), Start lets that one alone go on to initSDK, and InitListener later
 * sets sdkReady and hands over the placements. The pacing clock stands apart from this:
 * SetCurrentTime moves target ahead and IsActionAvailable compares it with the local wall clock.
 */
#include "services/ATController.h"

#include <chrono>
#include <ctime>

#include "host/core/GameObject.h"
#include "host/core/Object.h"
#include "host/media/Camera.h"
#include "host/platform/Log.h"
#include "host/services/ServiceSettings.h"
#include "host/services/Services.h"
#include "services/interstitialScenes.h"

namespace kw {

namespace {
// A function-local static is built on first use, so the hook can be installed from any other
// file's start-up code without depending on initialisation order. It is empty until
// SetRewardedRegistration fills it.
std::function<void()>& RewardedRegistration() {
    static std::function<void()> registration;
    return registration;
}
// The controller that started the network in this launch.
Ref<ATController>& Running() {
    static Ref<ATController> running;
    return running;
}
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
}  // namespace

bool ATController::sdkReady = false;
KW_STATIC(ATController, sdkReady)
double ATController::adPeriod = 60.0;
double ATController::target = 0.0;
KW_STATIC(ATController, adPeriod)
KW_STATIC(ATController, target)

void ATController::SetRewardedRegistration(std::function<void()> registration) {
    RewardedRegistration() = std::move(registration);
}

// The result is the UTC count shifted by the zone offset. At 10:00:00.25 UTC in a zone two hours
// ahead, local holds 12:00:00, timegm gives a count 7200 seconds above the UTC one, and 0.25 is
// added at the end.
double ATController::GetCurrentTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // The local calendar time read as if it were UTC: seconds since 1970 in local time.
    const double whole = static_cast<double>(timegm(&local));
    // std::tm holds whole seconds only, so the fraction is taken from the same reading of now. A
    // second reading could fall in the next second and pair the wrong fraction with whole.
    const double frac =
        static_cast<double>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000) /
        1e6;
    return whole + frac;
}

void ATController::SetCurrentTime() {
    // With adPeriod at 60 and a current time of 1000.5, target becomes 1060.5.
    target = GetCurrentTime() + adPeriod;
}

bool ATController::IsActionAvailable() {
    // Inclusive: the action is available from the exact moment target is reached. Before the first
    // SetCurrentTime target is 0, which a present-day clock has long passed.
    return GetCurrentTime() >= target;
}

void ATController::Awake() {
    ATController* running = Running().Get();
    // The second test lets the owner itself through, so that an Awake on the running controller
    // does not destroy its own object.
    if (running && running != this) {
        // The network already runs under the controller kept from an earlier scene.
        Instance = Running();
        Destroy(gameObject());
        return;
    }
    Running() = Ref<ATController>(this);
}

void ATController::Start() {
    // A newcomer that Awake turned away is not the owner, so it stops here even if its Start is
    // still called.
    if (Running().Get() != this) return;
    initSDK();
    // Counts the first period from launch, so the clock does not report an action as available
    // straight away.
    SetCurrentTime();
}

void ATController::initSDK() {
    gameObject().KeepAlive();
    log::Info("Developer Version of the runtime: keepwatch engine 1.0");
    log::Info("Developer init sdk");
    log::Info(log::Cat(" Developer Screen size : {", static_cast<int>(Camera::kCanvasWidth), ", ",
                       static_cast<int>(Camera::kCanvasHeight), "}"));
    AdNetwork& ads = Services::Ads();
    ads.SetDebugLog(true);
    log::Info(log::Cat("Developer DataConsent: ", ads.ConsentLevel()));
    log::Info(log::Cat("Developer isEUTrafic: ", TrueFalse(ads.IsEuTraffic())));
    // The location answer and the start-up result come back through separate listeners, and
    // neither handler waits for the other: the consent dialog does not depend on sdkReady.
    ads.RequestLocation(std::make_shared<GetLocationListener>());
    ads.SetDownloadListener(std::make_shared<ATDownloadListener>());
    ads.Init(settings::kAdAppId, settings::kAdAppKey, std::make_shared<InitListener>());
}

void ATController::showGDPRAuth() {
    log::Info("Developer showGDPRAuth");
    Services::Ads().ShowConsentDialog();
}

void ATController::InitListener::OnSuccess() {
    log::Info("Developer Develop callback SDK initSuccess");
    // Set before the hook runs, so that code called from it already sees the network as ready.
    sdkReady = true;
    // Calling an empty std::function throws, hence the test; without a hook the interstitial is
    // still registered below.
    if (RewardedRegistration()) RewardedRegistration()();
    if (interstitialScenes* inter = interstitialScenes::Instance.Get()) {
        inter->addAutoLoadAdPlacementID();
    } else {
        log::Warning("ATController: no interstitialScenes, the interstitial is not auto-loaded");
    }
}

void ATController::InitListener::OnFail(const std::string& message) {
    // Logs only: sdkReady is not set and no placement is handed over.
    log::Info("Developer callback SDK initFail:" + message);
}

void ATController::GetLocationListener::OnLocation(int code) {
    log::Info(log::Cat("Developer callback didGetUserLocation(): ", code));
    AdNetwork& ads = Services::Ads();
    // Both conditions must hold: a user outside the EU, or one whose consent level is already
    // known, is not asked.
    if (code == ads::kLocationInEu && ads.ConsentLevel() == ads::kConsentUnknown) {
        ads.ShowConsentDialog();
    }
}

namespace {
// With 500 total and 200 current bytes this gives ", totalBytes: 500, currBytes:200" after a line
// break; current = false, as OnFinish passes it, leaves out the second part.
std::string Sizes(const AdDownloadListener::Report& r, bool current) {
    std::string s = "\n, totalBytes: " + std::to_string(r.totalBytes);
    if (current) s += ", currBytes:" + std::to_string(r.currentBytes);
    return s;
}
std::string Names(const AdDownloadListener::Report& r) {
    return "\n, fileName: " + r.fileName + ", appName: " + r.appName;
}
}  // namespace

void ATController::ATDownloadListener::OnStart(const Report& r) {
    log::Info("Developer onDownloadStart------->" + r.info.ToJson() + Sizes(r, true) + Names(r));
}
void ATController::ATDownloadListener::OnUpdate(const Report& r) {
    log::Info("Developer onDownloadUpdate------->" + r.info.ToJson() + Sizes(r, true) + Names(r));
}
void ATController::ATDownloadListener::OnPause(const Report& r) {
    log::Info("Developer onDownloadPause------->" + r.info.ToJson() + Sizes(r, true) + Names(r));
}
void ATController::ATDownloadListener::OnFinish(const Report& r) {
    log::Info("Developer onDownloadFinish------->" + r.info.ToJson() + Sizes(r, false) + Names(r));
}
void ATController::ATDownloadListener::OnFail(const Report& r) {
    log::Info("Developer onDownloadFail------->" + r.info.ToJson() + Sizes(r, true) + Names(r));
}
void ATController::ATDownloadListener::OnInstalled(const Report& r) {
    log::Info("Developer onInstalled------->" + r.info.ToJson() + Names(r));
}

void ATController::Reflect(TypeBuilder& t) {
    t.Method("initSDK", &ATController::initSDK);
    t.Method("showGDPRAuth", &ATController::showGDPRAuth);
}

KW_COMPONENT(ATController)

}  // namespace kw

#pragma once
// The advertising network as the game sees it: the shape of a mobile advertising SDK, so
// that the local stand-in (LocalAdNetwork) and a real SDK's adapter are interchangeable.
// Calls are made on the main thread; every report (listener answer, advert event) reaches
// the game on the main thread too, through the frame's post queue (host/core/MainThread.h),
// never from inside the call that caused it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/services/AdEvents.h"

namespace kw {

// The five advert units of the network: the automatic loader and the hand-driven loader of
// rewarded videos and of interstitials, and the banner.
enum class AdUnit { AutoRewarded, Rewarded, AutoInterstitial, Interstitial, Banner };

// The text of a unit for logs and traces: "auto-rewarded", "rewarded", ...
const char* AdUnitName(AdUnit unit);

// A banner size record, in screen pixels.
struct AdSize {
    int width = 0;
    int height = 0;
};

// One value of an extras map: text, a whole number, a number or a size record.
using AdExtra = std::variant<std::string, int64_t, double, AdSize>;
// The string-to-object extras map of loads and shows (a "Scenario" entry names the scenario).
using AdExtras = std::map<std::string, AdExtra>;

// The network's own keys and values.
namespace ads {
inline constexpr const char* kScenarioKey = "Scenario";
inline constexpr const char* kBannerSizeKey = "banner_ad_size";
inline constexpr const char* kAdaptiveWidthKey = "adaptive_width";
inline constexpr const char* kAdaptiveOrientationKey = "adaptive_orientation";
inline constexpr int64_t kOrientationPortrait = 1;
inline constexpr int64_t kOrientationLandscape = 2;
inline constexpr const char* kPositionBottom = "bottom";
inline constexpr const char* kPositionTop = "top";
// Consent levels: personalised adverts, non-personalised, and not yet given or refused.
inline constexpr int kConsentPersonalized = 0;
inline constexpr int kConsentNonPersonalized = 1;
inline constexpr int kConsentUnknown = 2;
// Location codes of the location answer.
inline constexpr int kLocationInEu = 1;
inline constexpr int kLocationOutsideEu = 2;
}  // namespace ads

// Told the result of Init, once.
class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void OnSuccess() = 0;
    virtual void OnFail(const std::string& message) = 0;
};

// Told the user's location code (ads::kLocationInEu, ...), once per request.
class AdLocationListener {
public:
    virtual ~AdLocationListener() = default;
    virtual void OnLocation(int code) = 0;
};

// Told the progress of app downloads that adverts start. Byte counts are 64-bit.
class AdDownloadListener {
public:
    virtual ~AdDownloadListener() = default;
    struct Report {
        std::string placementId;
        AdInfo info;
        int64_t totalBytes = 0;
        int64_t currentBytes = 0;
        std::string fileName;
        std::string appName;
    };
    virtual void OnStart(const Report& r) = 0;
    virtual void OnUpdate(const Report& r) = 0;
    virtual void OnPause(const Report& r) = 0;
    virtual void OnFinish(const Report& r) = 0;
    virtual void OnFail(const Report& r) = 0;
    virtual void OnInstalled(const Report& r) = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // --- start-up
    // The network's own debug lines in the log.
    virtual void SetDebugLog(bool on) = 0;
    // The stored consent level (ads::kConsent...).
    virtual int ConsentLevel() const = 0;
    virtual void SetConsentLevel(int level) = 0;
    // Opens the network's consent dialog; the user's answer becomes the consent level.
    virtual void ShowConsentDialog() = 0;
    // Whether the device counts as EU traffic.
    virtual bool IsEuTraffic() const = 0;
    // Asks where the user is; the listener is answered later with a location code.
    virtual void RequestLocation(std::shared_ptr<AdLocationListener> listener) = 0;
    virtual void SetDownloadListener(std::shared_ptr<AdDownloadListener> listener) = 0;
    // Starts the network; the listener is told success or failure (with a message) later.
    virtual void Init(const std::string& appId, const std::string& appKey,
                      std::shared_ptr<AdInitListener> listener) = 0;

    // --- placements (rewarded, interstitial: automatic and hand-driven units)
    // Automatic units: the network keeps these placements loaded by itself from now on.
    virtual void AddAutoLoad(AdUnit unit, const std::vector<std::string>& placementIds) = 0;
    virtual void RemoveAutoLoad(AdUnit unit, const std::vector<std::string>& placementIds) = 0;
    // Hand-driven units and the banner: loads one advert of the placement.
    virtual void Load(AdUnit unit, const std::string& placementId, const AdExtras& extras) = 0;
    // Extras an automatic unit sends with each of the placement's loads.
    virtual void SetLocalExtras(AdUnit unit, const std::string& placementId,
                                const AdExtras& extras) = 0;
    // Custom data sent with every request of the placement, whatever the unit.
    virtual void SetCustomData(const std::string& placementId, const AdExtras& data) = 0;
    // The game reached a scenario where it may show the placement (for the network's counts).
    virtual void EnterScenario(AdUnit unit, const std::string& placementId,
                               const std::string& scenarioId) = 0;
    virtual bool IsReady(AdUnit unit, const std::string& placementId) const = 0;
    // Status of the placement as JSON text: {"isLoading":..,"isReady":..,"adInfo":{..}}.
    virtual std::string StatusText(AdUnit unit, const std::string& placementId) const = 0;
    // The adverts loaded for the placement, as a JSON array of callback records.
    virtual std::string ValidCachesText(AdUnit unit, const std::string& placementId) const = 0;
    // Shows the placement's loaded advert (not the banner); extras may name the scenario.
    virtual void Show(AdUnit unit, const std::string& placementId, const AdExtras& extras) = 0;

    // --- banner (load with Load(AdUnit::Banner, ...))
    // Shows the loaded banner at a position (ads::kPosition...), or where it was without one.
    virtual void ShowBanner(const std::string& placementId,
                            const std::optional<std::string>& position) = 0;
    virtual void HideBanner(const std::string& placementId) = 0;
    // Takes the banner away for good; a new load is needed to show one again.
    virtual void RemoveBanner(const std::string& placementId) = 0;

    // --- events, one source per unit
    virtual AdEvents& Events(AdUnit unit) = 0;
};

}  // namespace kw

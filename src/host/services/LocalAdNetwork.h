#pragma once
// The ad network of this machine: plays the advertising SDK's part with no server behind it.
// Its conditions (fill, start-up answer, EU traffic, location, consent, the next failure)
// are set by the sim's script or left at their defaults: start-up succeeds, every load
// fills, the device is outside the EU, consent not yet given. State changes at once when
// the game calls; every report goes through the main thread's post queue, so it reaches
// the game in the next frame, as a real network's answer would.
//
// An advert on screen is a full-screen card. Timed (the window), its countdown runs on
// unscaled time: at its end the video ends, a rewarded video grants its reward, and the
// card closes. Untimed (the sim), the card stays until the script grants or closes. The
// card's close button closes it early, granting nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/Math.h"
#include "host/services/AdNetwork.h"

namespace kw {

class LocalAdNetwork : public AdNetwork {
public:
    // Seconds an advert plays when timed.
    static constexpr double kAdvertSeconds = 5.0;
    // The card's close button, canvas units (1080x1920, origin bottom left).
    static constexpr float kCloseLeft = 900.f, kCloseBottom = 1740.f, kCloseSize = 140.f;
    // A rectangle on the canvas.
    struct Box {
        float left, bottom, width, height;
        constexpr bool Contains(Vec2 p) const {
            return p.x >= left && p.x <= left + width && p.y >= bottom && p.y <= bottom + height;
        }
    };
    // The consent dialog: its panel and its two buttons (personalised / not personalised).
    static constexpr Box kConsentPanel{140.f, 760.f, 800.f, 440.f};
    static constexpr Box kConsentAccept{180.f, 800.f, 340.f, 120.f};
    static constexpr Box kConsentDecline{560.f, 800.f, 340.f, 120.f};

    explicit LocalAdNetwork(bool timed = false);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    // --- AdNetwork
    void SetDebugLog(bool on) override;
    int ConsentLevel() const override { return consent_; }
    void SetConsentLevel(int level) override;
    void ShowConsentDialog() override;
    bool IsEuTraffic() const override { return eu_; }
    void RequestLocation(std::shared_ptr<AdLocationListener> listener) override;
    void SetDownloadListener(std::shared_ptr<AdDownloadListener> listener) override;
    void Init(const std::string& appId, const std::string& appKey,
              std::shared_ptr<AdInitListener> listener) override;
    void AddAutoLoad(AdUnit unit, const std::vector<std::string>& placementIds) override;
    void RemoveAutoLoad(AdUnit unit, const std::vector<std::string>& placementIds) override;
    void Load(AdUnit unit, const std::string& placementId, const AdExtras& extras) override;
    void SetLocalExtras(AdUnit unit, const std::string& placementId,
                        const AdExtras& extras) override;
    void SetCustomData(const std::string& placementId, const AdExtras& data) override;
    void EnterScenario(AdUnit unit, const std::string& placementId,
                       const std::string& scenarioId) override;
    bool IsReady(AdUnit unit, const std::string& placementId) const override;
    std::string StatusText(AdUnit unit, const std::string& placementId) const override;
    std::string ValidCachesText(AdUnit unit, const std::string& placementId) const override;
    void Show(AdUnit unit, const std::string& placementId, const AdExtras& extras) override;
    void ShowBanner(const std::string& placementId,
                    const std::optional<std::string>& position) override;
    void HideBanner(const std::string& placementId) override;
    void RemoveBanner(const std::string& placementId) override;
    AdEvents& Events(AdUnit unit) override;

    // --- the conditions (the sim's `ads` lines)
    // Whether loads fill; turning fill on loads every automatic placement still empty.
    void SetFill(bool on);
    // The answer of the next start-ups.
    void SetInitAnswer(bool ok);
    // The next load, or the next show, fails (once).
    void FailNextLoad();
    void FailNextShow();
    void SetEuTraffic(bool eu);
    // The code of later location answers; without one, the EU flag decides.
    void SetLocationCode(int code);
    // The user answers the consent dialog (or changes the setting) with this level.
    void AnswerConsent(int level);

    // --- the advert on screen
    // The advert on screen grants its reward (a rewarded video only; false and a log line
    // otherwise). Granting again grants again.
    bool GrantReward();
    // The advert on screen closes; false and a log line when none shows.
    bool CloseAdvert();
    // A tap at a canvas point while the card covers the screen: the close button closes,
    // anywhere else is a click on the advert. While the consent dialog is open, its buttons
    // answer it and every tap is the dialog's. A tap on a shown banner is a click on it.
    // True when the tap was the network's (the game never sees it).
    bool TakeTap(Vec2 point);
    // Moves the countdown on (timed only).
    void Advance(double unscaledSeconds);

    // What the window draws.
    struct Showing {
        AdUnit unit;
        std::string placementId;
        std::string scenarioId;
        double remaining;  // seconds of the countdown
        int rewards;       // rewards granted during this show
    };
    const std::optional<Showing>& Shown() const { return showing_; }
    // The banner strip on screen: its height in canvas units (full canvas width), or none.
    std::optional<float> BannerStrip() const;
    bool Started() const { return started_; }
    bool ConsentDialogOpen() const { return consentDialog_; }
    // One line of the state, for the sim's `print ads`.
    std::string Summary() const;

    // Shows an advert the way the game will once its advert screens exist: starts the
    // network with this build's settings if needed, registers the settings' placement and
    // shows it. A developer's and a test's way to see the card.
    void DeveloperShow(AdUnit unit);

    // The application quits and starts again: the network forgets its start-up, placements,
    // listeners, handlers and the advert on screen; the conditions and consent stay.
    void Restart();

private:
    struct Placement {
        AdUnit unit;
        std::string id;
        bool autoLoad = false;
        bool loaded = false;
        std::string scenario{};
    };
    struct Banner {
        std::string id;
        bool loaded = false;
        bool visible = false;
        bool seen = false;  // the impression of this load was reported
        AdSize size{};
        std::string position{};
    };

    Placement* Find(AdUnit unit, const std::string& id);
    const Placement* Find(AdUnit unit, const std::string& id) const;
    Placement& Ensure(AdUnit unit, const std::string& id);
    // One load attempt; reports the outcome.
    void TryLoad(Placement& p);
    void LoadBanner(const std::string& id, const AdExtras& extras);
    AdInfo InfoOf(AdUnit unit, const std::string& id, const std::string& scenario) const;
    // The show ends: video end (and the reward of a rewarded video) if it played out, then
    // close; an automatic placement loads again.
    void Finish(bool playedOut);
    void Report(AdUnit unit, AdEventKind kind, AdEvent event);
    void Fail(AdUnit unit, AdEventKind kind, const std::string& id, std::string code,
              std::string message);
    // Posts to the main thread, dropped if this network is gone by then.
    void Post(std::function<void()> report);

    bool timed_;
    // Conditions.
    bool fill_ = true;
    bool initOk_ = true;
    bool failLoad_ = false;
    bool failShow_ = false;
    bool eu_ = false;
    std::optional<int> locationCode_;
    int consent_ = ads::kConsentUnknown;
    // Runtime state of this launch.
    bool debugLog_ = false;
    bool started_ = false;
    bool consentDialog_ = false;
    int shows_ = 0;
    int granted_ = 0;  // rewards granted in this launch
    std::vector<Placement> placements_;
    std::vector<Banner> banners_;
    std::optional<Showing> showing_;
    std::shared_ptr<AdDownloadListener> downloads_;
    AdEvents events_[5];
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kw

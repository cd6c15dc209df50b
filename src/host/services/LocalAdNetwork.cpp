/*
 * Plays an ad network in memory: calls change the placements, banners and the advert on screen at
 * once, while outcomes are queued through Report or Fail and reach the handlers of Events later.
 * Nothing loads before Init succeeds; automatic placements registered earlier wait and are loaded
 * by the first successful Init. Show uses up a loaded placement and fills showing_, which Finish
 * clears before loading an automatic placement again. The one-shot failures and the other
 * conditions are read at the moment of the load or show they affect.
 */
#include "host/services/LocalAdNetwork.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "host/core/MainThread.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"
#include "host/services/ServiceSettings.h"

namespace kw {
namespace {

// Restart walks this list to clear the handlers, so a unit missing here would keep its old
// handlers across a restart.
constexpr AdUnit kUnits[] = {AdUnit::AutoRewarded, AdUnit::Rewarded, AdUnit::AutoInterstitial,
                             AdUnit::Interstitial, AdUnit::Banner};

bool IsRewarded(AdUnit unit) {
    return unit == AdUnit::AutoRewarded || unit == AdUnit::Rewarded;
}

bool IsAuto(AdUnit unit) {
    return unit == AdUnit::AutoRewarded || unit == AdUnit::AutoInterstitial;
}

const char* FormatOf(AdUnit unit) {
    if (IsRewarded(unit)) return "RewardedVideo";
    return unit == AdUnit::Banner ? "Banner" : "Interstitial";
}

// Gives an empty string both when the key is missing and when its value is not text; Show then
// falls back to the scenario set by EnterScenario.
std::string ScenarioOf(const AdExtras& extras) {
    auto it = extras.find(ads::kScenarioKey);
    if (it == extras.end()) return {};
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string();
}

void TraceCall(const char* call, AdUnit unit, const std::string& placementId) {
    if (TraceWriter* t = Trace()) {
        t->Event("ads", {{"call", call}, {"unit", AdUnitName(unit)}, {"placement", placementId}});
    }
}

std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(bool timed) : timed_(timed) {}

LocalAdNetwork::~LocalAdNetwork() = default;

// The queued call holds only a weak pointer to alive_, whose value is never read: what counts is
// whether the object still exists. It goes away with the network or when Restart replaces it, and
// the report is then dropped. Report relies on this, since its lambda captures a bare this.
void LocalAdNetwork::Post(std::function<void()> report) {
    std::weak_ptr<bool> alive = alive_;
    MainThread::Post([alive, report = std::move(report)] {
        if (alive.lock()) report();
    });
}

// The debug line is logged at the time of the call, but the trace entry is written on delivery,
// next to the Emit, so the trace shows when the game was told. Handlers are also looked up on
// delivery.
void LocalAdNetwork::Report(AdUnit unit, AdEventKind kind, AdEvent event) {
    if (debugLog_) {
        log::Info(log::Cat("ad network: ", AdUnitName(unit), " ", AdEventName(kind), " ",
                           event.placementId));
    }
    Post([this, unit, kind, event = std::move(event)] {
        if (TraceWriter* t = Trace()) {
            t->Event("ads", {{"report", AdEventName(kind)},
                             {"unit", AdUnitName(unit)},
                             {"placement", event.placementId}});
        }
        Events(unit).Emit(kind, event);
    });
}

void LocalAdNetwork::Fail(AdUnit unit, AdEventKind kind, const std::string& id, std::string code,
                          std::string message) {
    AdEvent e{id, InfoOf(unit, id, {}), std::move(code), std::move(message)};
    Report(unit, kind, std::move(e));
}

AdInfo LocalAdNetwork::InfoOf(AdUnit unit, const std::string& id,
                              const std::string& scenario) const {
    AdInfo info;
    info.placementId = id;
    info.scenarioId = scenario;
    info.format = FormatOf(unit);
    info.network = "local";
    info.adSourceId = "local-1";
    return info;
}

// --- start-up

void LocalAdNetwork::SetDebugLog(bool on) {
    debugLog_ = on;
}

void LocalAdNetwork::SetConsentLevel(int level) {
    consent_ = level;
}

void LocalAdNetwork::ShowConsentDialog() {
    consentDialog_ = true;
    log::Info("ad network: the consent dialog is open");
}

void LocalAdNetwork::RequestLocation(std::shared_ptr<AdLocationListener> listener) {
    if (!listener) return;
    // A code that was set wins over the EU flag. It is worked out now, so changing either one
    // before the answer is delivered does not alter that answer.
    const int code = locationCode_.value_or(eu_ ? ads::kLocationInEu : ads::kLocationOutsideEu);
    Post([listener, code] { listener->OnLocation(code); });
}

void LocalAdNetwork::SetDownloadListener(std::shared_ptr<AdDownloadListener> listener) {
    // The local adverts start no app downloads; the listener is kept as a real network would.
    downloads_ = std::move(listener);
}

// State changes before the listener hears of it, so the game may load right after this call
// returns. A refusal leaves started_ as it was: a network that is already running keeps running.
void LocalAdNetwork::Init(const std::string& appId, const std::string& appKey,
                          std::shared_ptr<AdInitListener> listener) {
    std::string refusal;
    if (appId.empty() || appKey.empty()) {
        refusal = "the app id or the app key is empty";
    } else if (!initOk_) {
        refusal = "the network refused to start";
    }
    if (TraceWriter* t = Trace()) {
        t->Event("ads", {{"call", "init"}, {"app", appId}, {"ok", refusal.empty()}});
    }
    if (!refusal.empty()) {
        if (listener) Post([listener, refusal] { listener->OnFail(refusal); });
        return;
    }
    // A repeated Init answers success again but starts no second round of loads.
    const bool first = !started_;
    started_ = true;
    if (listener) Post([listener] { listener->OnSuccess(); });
    if (first) {
        // TryLoad only queues reports and never adds placements, so the loop's references stay
        // valid.
        for (Placement& p : placements_) {
            if (p.autoLoad && !p.loaded) TryLoad(p);
        }
    }
}

// --- placements

LocalAdNetwork::Placement* LocalAdNetwork::Find(AdUnit unit, const std::string& id) {
    for (Placement& p : placements_) {
        if (p.unit == unit && p.id == id) return &p;
    }
    return nullptr;
}

const LocalAdNetwork::Placement* LocalAdNetwork::Find(AdUnit unit, const std::string& id) const {
    for (const Placement& p : placements_) {
        if (p.unit == unit && p.id == id) return &p;
    }
    return nullptr;
}

// Adding a placement may move the vector's storage, so a pointer or reference obtained earlier
// from Find or Ensure must not be used after this call.
LocalAdNetwork::Placement& LocalAdNetwork::Ensure(AdUnit unit, const std::string& id) {
    if (Placement* p = Find(unit, id)) return *p;
    placements_.push_back({unit, id});
    return placements_.back();
}

// The load is decided within the call. Hand-driven units also report the source steps: with fill
// off, Interstitial gives SourceAttempt, SourceFail and LoadFail with code 2001, while
// AutoInterstitial gives only LoadFail.
void LocalAdNetwork::TryLoad(Placement& p) {
    const bool automatic = IsAuto(p.unit);
    if (!started_) {
        // An automatic placement waits for the start; a hand-driven load is refused.
        if (!automatic)
            Fail(p.unit, AdEventKind::LoadFail, p.id, "1001", "the network has not started");
        return;
    }
    if (!automatic) Report(p.unit, AdEventKind::SourceAttempt, {p.id, InfoOf(p.unit, p.id, {})});
    std::string code, message;
    // The one-shot failure comes before the fill check and is cleared by use, so with fill off the
    // first load reports 2002 and the next one 2001. A load before the start returns earlier and
    // does not use it up.
    if (failLoad_) {
        failLoad_ = false;
        code = "2002";
        message = "the load failed";
    } else if (!fill_) {
        code = "2001";
        message = "no fill";
    }
    if (!code.empty()) {
        if (!automatic) Fail(p.unit, AdEventKind::SourceFail, p.id, code, message);
        Fail(p.unit, AdEventKind::LoadFail, p.id, code, message);
        return;
    }
    // Set before the reports are queued, so IsReady is already true when this call returns.
    p.loaded = true;
    if (!automatic) Report(p.unit, AdEventKind::SourceFilled, {p.id, InfoOf(p.unit, p.id, {})});
    Report(p.unit, AdEventKind::Load, {p.id, InfoOf(p.unit, p.id, {})});
}

void LocalAdNetwork::AddAutoLoad(AdUnit unit, const std::vector<std::string>& placementIds) {
    if (!IsAuto(unit)) {
        log::Warning(log::Cat("ad network: ", AdUnitName(unit), " has no automatic loading"));
        return;
    }
    for (const std::string& id : placementIds) {
        TraceCall("auto-load", unit, id);
        Placement& p = Ensure(unit, id);
        // Registering again does not retry a failed load. An empty automatic placement gets its
        // next attempt from SetFill(true), or from Init if the network had not started.
        if (p.autoLoad) continue;
        p.autoLoad = true;
        if (!p.loaded) TryLoad(p);
    }
}

void LocalAdNetwork::RemoveAutoLoad(AdUnit unit, const std::vector<std::string>& placementIds) {
    for (const std::string& id : placementIds) {
        TraceCall("auto-load-removed", unit, id);
        // Only the reloading stops: an advert already loaded can still be shown once.
        if (Placement* p = Find(unit, id)) p->autoLoad = false;
    }
}

void LocalAdNetwork::Load(AdUnit unit, const std::string& placementId, const AdExtras& extras) {
    TraceCall("load", unit, placementId);
    if (unit == AdUnit::Banner) {
        LoadBanner(placementId, extras);
    } else if (IsAuto(unit)) {
        // For an automatic unit a load is a registration, so a second Load of the same placement
        // does nothing more.
        AddAutoLoad(unit, {placementId});
    } else {
        TryLoad(Ensure(unit, placementId));
    }
}

void LocalAdNetwork::SetLocalExtras(AdUnit, const std::string&, const AdExtras&) {
    // The local network targets nobody: extras change nothing it serves.
}

void LocalAdNetwork::SetCustomData(const std::string&, const AdExtras&) {}

void LocalAdNetwork::EnterScenario(AdUnit unit, const std::string& placementId,
                                   const std::string& scenarioId) {
    Ensure(unit, placementId).scenario = scenarioId;
}

// Banners live in their own list and are found by id alone; the other units are found by unit and
// id together, so the same id under Rewarded and AutoRewarded means two placements.
bool LocalAdNetwork::IsReady(AdUnit unit, const std::string& placementId) const {
    if (unit == AdUnit::Banner) {
        for (const Banner& b : banners_) {
            if (b.id == placementId) return b.loaded;
        }
        return false;
    }
    const Placement* p = Find(unit, placementId);
    return p && p->loaded;
}

std::string LocalAdNetwork::StatusText(AdUnit unit, const std::string& placementId) const {
    const bool ready = IsReady(unit, placementId);
    nlohmann::json j = nlohmann::json::object();
    // Loads finish inside the call that starts them, so there is no loading state to report.
    j["isLoading"] = false;
    j["isReady"] = ready;
    if (ready) {
        // The info arrives as JSON text and is parsed so that it nests as an object; assigning the
        // text itself would give a quoted string.
        j["adInfo"] = nlohmann::json::parse(InfoOf(unit, placementId, {}).ToJson());
    } else {
        j["adInfo"] = nlohmann::json::object();
    }
    return Dump(j);
}

std::string LocalAdNetwork::ValidCachesText(AdUnit unit, const std::string& placementId) const {
    nlohmann::json j = nlohmann::json::array();
    if (IsReady(unit, placementId)) {
        j.push_back(nlohmann::json::parse(InfoOf(unit, placementId, {}).ToJson()));
    }
    return Dump(j);
}

void LocalAdNetwork::Show(AdUnit unit, const std::string& placementId, const AdExtras& extras) {
    TraceCall("show", unit, placementId);
    // A refused rewarded show is reported as VideoFail and a refused interstitial as ShowFail;
    // both carry the same codes.
    const AdEventKind failKind = IsRewarded(unit) ? AdEventKind::VideoFail : AdEventKind::ShowFail;
    if (unit == AdUnit::Banner) {
        ShowBanner(placementId, std::nullopt);
        return;
    }
    // Checked before readiness, so a second show during an advert gets 3002 even if its placement
    // is loaded, and that placement stays loaded.
    if (showing_) {
        Fail(unit, failKind, placementId, "3002", "another advert is on screen");
        return;
    }
    Placement* p = Find(unit, placementId);
    if (!started_ || !p || !p->loaded) {
        Fail(unit, failKind, placementId, "3001", "no advert is ready");
        return;
    }
    // The advert is used up before the one-shot failure is looked at, so a failed show costs it
    // too; an automatic placement loads again straight away. A show refused with 3001 or 3002
    // leaves failShow_ set for the next one.
    p->loaded = false;
    if (failShow_) {
        failShow_ = false;
        Fail(unit, failKind, placementId, "3003", "the advert could not be shown");
        if (p->autoLoad) TryLoad(*p);
        return;
    }
    std::string scenario = ScenarioOf(extras);
    if (scenario.empty()) scenario = p->scenario;
    showing_ = Showing{unit, placementId, scenario, kAdvertSeconds, 0};
    AdInfo info = InfoOf(unit, placementId, scenario);
    // shows_ grows with each show and Restart does not reset it, so show ids do not repeat while
    // this object lives. The first is local-show-1.
    info.showId = "local-show-" + std::to_string(++shows_);
    // Interstitials report Show and then VideoStart; rewarded videos begin with VideoStart alone.
    if (!IsRewarded(unit)) Report(unit, AdEventKind::Show, {placementId, info});
    Report(unit, AdEventKind::VideoStart, {placementId, info});
}

// --- the advert on screen

void LocalAdNetwork::Finish(bool playedOut) {
    const Showing s = *showing_;
    AdInfo info = InfoOf(s.unit, s.placementId, s.scenarioId);
    info.showId = "local-show-" + std::to_string(shows_);
    // GrantReward reports the video's end and a reward itself, so a show that already granted one
    // must not do so again when the countdown runs out: it then reports only Close.
    if (playedOut && s.rewards == 0) {
        Report(s.unit, AdEventKind::VideoEnd, {s.placementId, info});
        if (IsRewarded(s.unit)) {
            Report(s.unit, AdEventKind::Reward, {s.placementId, info});
            ++granted_;
        }
    }
    Report(s.unit, AdEventKind::Close, {s.placementId, info});
    showing_.reset();
    Placement* p = Find(s.unit, s.placementId);
    if (p && p->autoLoad && !p->loaded) TryLoad(*p);
}

// The advert stays on screen afterwards. Two calls during one show report VideoEnd, Reward, Reward
// and add 2 to granted_.
bool LocalAdNetwork::GrantReward() {
    if (!showing_) {
        log::Info("ad network: no advert is on screen to grant a reward");
        return false;
    }
    if (!IsRewarded(showing_->unit)) {
        log::Info("ad network: the advert on screen is an interstitial, which grants no reward");
        return false;
    }
    AdInfo info = InfoOf(showing_->unit, showing_->placementId, showing_->scenarioId);
    info.showId = "local-show-" + std::to_string(shows_);
    if (showing_->rewards == 0)
        Report(showing_->unit, AdEventKind::VideoEnd, {showing_->placementId, info});
    Report(showing_->unit, AdEventKind::Reward, {showing_->placementId, info});
    ++showing_->rewards;
    ++granted_;
    return true;
}

bool LocalAdNetwork::CloseAdvert() {
    if (!showing_) {
        log::Info("ad network: no advert is on screen to close");
        return false;
    }
    Finish(false);
    return true;
}

// The advert comes first, then the consent dialog, then the banners, so a tap never reaches
// something covered by another.
bool LocalAdNetwork::TakeTap(Vec2 point) {
    if (showing_) {
        // The edges count as inside: x from 900 to 1040 and y from 1740 to 1880 close the card.
        if (Box{kCloseLeft, kCloseBottom, kCloseSize, kCloseSize}.Contains(point)) {
            CloseAdvert();
        } else {
            AdInfo info = InfoOf(showing_->unit, showing_->placementId, showing_->scenarioId);
            Report(showing_->unit, AdEventKind::Click, {showing_->placementId, info});
        }
        return true;
    }
    if (consentDialog_) {
        // The buttons span x 180 to 520 and 560 to 900, so one tap cannot give both answers. A tap
        // beside them is swallowed and leaves the dialog open.
        if (kConsentAccept.Contains(point)) AnswerConsent(ads::kConsentPersonalized);
        if (kConsentDecline.Contains(point)) AnswerConsent(ads::kConsentNonPersonalized);
        return true;
    }
    for (const Banner& b : banners_) {
        if (!b.visible) continue;
        const float height = BannerStrip().value_or(0);
        const bool top = b.position == ads::kPositionTop;
        // Canvas y grows upwards. With a strip 180 high, a top banner takes taps from y 1740 up
        // and a bottom one those up to y 180, at any x.
        const bool inside = top ? point.y >= 1920.f - height : point.y <= height;
        if (!inside) continue;
        Report(AdUnit::Banner, AdEventKind::Click, {b.id, InfoOf(AdUnit::Banner, b.id, {})});
        return true;
    }
    return false;
}

void LocalAdNetwork::Advance(double unscaledSeconds) {
    if (!timed_ || !showing_) return;
    showing_->remaining -= unscaledSeconds;
    // Subtracting many frame times leaves rounding errors, so a tiny remainder counts as zero;
    // otherwise the card could stay one frame too long.
    if (showing_->remaining <= 1e-9) {
        showing_->remaining = 0;
        Finish(true);
    }
}

// --- banner

void LocalAdNetwork::LoadBanner(const std::string& id, const AdExtras& extras) {
    Banner* banner = nullptr;
    // A banner is reused by id, so loading it again keeps its position and whether it is visible.
    for (Banner& b : banners_) {
        if (b.id == id) banner = &b;
    }
    if (!banner) {
        banners_.push_back({id});
        banner = &banners_.back();
    }
    // The default is set on every load, so a reload without a size entry goes back to 1080 by 180
    // instead of keeping the earlier size.
    banner->size = {1080, 180};
    if (auto it = extras.find(ads::kBannerSizeKey); it != extras.end()) {
        if (const auto* size = std::get_if<AdSize>(&it->second)) banner->size = *size;
    }
    std::string code, message;
    if (!started_) {
        code = "1001";
        message = "the network has not started";
    } else if (failLoad_) {
        // The flag is shared with TryLoad: whichever load comes first after the start, banner or
        // not, takes the failure.
        failLoad_ = false;
        code = "2002";
        message = "the load failed";
    } else if (!fill_) {
        code = "2001";
        message = "no fill";
    }
    if (started_) {
        Report(AdUnit::Banner, AdEventKind::SourceAttempt, {id, InfoOf(AdUnit::Banner, id, {})});
    }
    // Returning here leaves loaded untouched, so a failed reload keeps a banner that had loaded
    // before.
    if (!code.empty()) {
        if (started_) Fail(AdUnit::Banner, AdEventKind::SourceFail, id, code, message);
        Fail(AdUnit::Banner, AdEventKind::LoadFail, id, code, message);
        return;
    }
    banner->loaded = true;
    // Each successful load may count one impression. It is reported by the next ShowBanner, even
    // when the banner is already on screen.
    banner->seen = false;
    Report(AdUnit::Banner, AdEventKind::SourceFilled, {id, InfoOf(AdUnit::Banner, id, {})});
    Report(AdUnit::Banner, AdEventKind::Load, {id, InfoOf(AdUnit::Banner, id, {})});
}

void LocalAdNetwork::ShowBanner(const std::string& placementId,
                                const std::optional<std::string>& position) {
    TraceCall("show", AdUnit::Banner, placementId);
    for (Banner& b : banners_) {
        if (b.id != placementId || !b.loaded) continue;
        // Without a position the banner stays where it was last put; one that never had a position
        // goes to the bottom.
        if (position) b.position = *position;
        if (b.position.empty()) b.position = ads::kPositionBottom;
        b.visible = true;
        // Hiding and showing the same load again reports no second impression.
        if (!b.seen) {
            b.seen = true;
            Report(AdUnit::Banner, AdEventKind::Impression,
                   {placementId, InfoOf(AdUnit::Banner, placementId, {})});
        }
        return;
    }
    log::Info(log::Cat("ad network: no banner of ", placementId, " is loaded to show"));
}

void LocalAdNetwork::HideBanner(const std::string& placementId) {
    for (Banner& b : banners_) {
        if (b.id == placementId) b.visible = false;
    }
}

// Forgets the banner altogether, unlike HideBanner, which keeps it loaded. After this, ShowBanner
// only logs until the id is loaded again.
void LocalAdNetwork::RemoveBanner(const std::string& placementId) {
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                  [&](const Banner& b) { return b.id == placementId; }),
                   banners_.end());
}

std::optional<float> LocalAdNetwork::BannerStrip() const {
    for (const Banner& b : banners_) {
        if (!b.visible || b.size.width <= 0) continue;
        // The banner is scaled to the full canvas width: 320 by 50 gives 1080 * 50 / 320 = 168.75.
        // Widths of zero or less are skipped above, which keeps the division valid.
        return 1080.f * static_cast<float>(b.size.height) / static_cast<float>(b.size.width);
    }
    return std::nullopt;
}

// The unit's number is the array index, so it must stay within 0 to 4; a new unit needs a larger
// events_ and an entry in kUnits.
AdEvents& LocalAdNetwork::Events(AdUnit unit) {
    return events_[static_cast<int>(unit)];
}

// --- conditions

void LocalAdNetwork::SetFill(bool on) {
    fill_ = on;
    // Before the start nothing is loaded here, as Init does that itself for the waiting
    // placements.
    if (!on || !started_) return;
    for (Placement& p : placements_) {
        if (p.autoLoad && !p.loaded) TryLoad(p);
    }
}

void LocalAdNetwork::SetInitAnswer(bool ok) {
    initOk_ = ok;
}

void LocalAdNetwork::FailNextLoad() {
    failLoad_ = true;
}

void LocalAdNetwork::FailNextShow() {
    failShow_ = true;
}

void LocalAdNetwork::SetEuTraffic(bool eu) {
    eu_ = eu;
}

void LocalAdNetwork::SetLocationCode(int code) {
    // Once set, the code stays for the life of this object, through Restart too, and SetEuTraffic
    // no longer affects the answers.
    locationCode_ = code;
}

void LocalAdNetwork::AnswerConsent(int level) {
    consent_ = level;
    consentDialog_ = false;
}

std::string LocalAdNetwork::Summary() const {
    std::string banner = "none";
    for (const Banner& b : banners_) {
        // The last banner in the list decides the word, and being visible outranks being loaded.
        banner = b.visible ? "shown" : b.loaded ? "loaded" : "failed";
    }
    return log::Cat("started=", started_ ? "yes" : "no", " fill=", fill_ ? "on" : "off",
                    " showing=", showing_ ? AdUnitName(showing_->unit) : "none",
                    " granted=", granted_, " banner=", banner, " consent=", consent_,
                    consentDialog_ ? " dialog=open" : "");
}

// Works in a single call because Init and the loads change state at once: the placement is already
// loaded when Show checks it. If the start or the load is refused, Show reports that no advert is
// ready.
void LocalAdNetwork::DeveloperShow(AdUnit unit) {
    if (!started_) Init(settings::kAdAppId, settings::kAdAppKey, nullptr);
    if (unit == AdUnit::Banner) {
        Load(AdUnit::Banner, settings::kBannerPlacement,
             {{ads::kBannerSizeKey, AdSize{1080, 180}},
              {ads::kAdaptiveWidthKey, int64_t{1080}},
              {ads::kAdaptiveOrientationKey, ads::kOrientationPortrait}});
        ShowBanner(settings::kBannerPlacement, std::string(ads::kPositionBottom));
        return;
    }
    const bool rewarded = IsRewarded(unit);
    const AdUnit automatic = rewarded ? AdUnit::AutoRewarded : AdUnit::AutoInterstitial;
    const std::string id =
        rewarded ? settings::kRewardedPlacement : settings::kInterstitialPlacement;
    const std::string scenario =
        rewarded ? settings::kRewardedScenario : settings::kInterstitialScenario;
    // Does nothing when the placement is already registered; later calls then use the advert that
    // Finish loaded after the last show.
    AddAutoLoad(automatic, {id});
    Show(automatic, id, {{ads::kScenarioKey, scenario}});
}

// An advert on screen vanishes without a Close report. Pending one-shot failures, fill and consent
// carry over, while the game has to add its handlers and call Init again.
void LocalAdNetwork::Restart() {
    alive_ = std::make_shared<bool>(true);  // reports still queued belong to the old launch
    debugLog_ = false;
    started_ = false;
    consentDialog_ = false;
    granted_ = 0;
    placements_.clear();
    banners_.clear();
    showing_.reset();
    downloads_.reset();
    for (AdUnit unit : kUnits) Events(unit).Clear();
}

}  // namespace kw

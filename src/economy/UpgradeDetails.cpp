/*
 * Runs a single upgrade from purchase to effect: the saved state is restored, a countdown is
 * started or shortened, and its end raises the level and the components on the target object.
 * Public operations call EnsureLoaded first, so whichever comes first resumes the saved countdown.
 * Upgrade charges the wallet and hands over to UseUpgrade, which sets the timer that Update then
 * counts down. Rushes only change that timer; Update notices it has run out and calls Complete.
 * LevelStep is shared by Complete and by a load after a long absence, so both save the level and
 * raise the effect alike.
 */
#include "economy/UpgradeDetails.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

#include "economy/BoostDamage.h"
#include "economy/ButtonInfo.h"
#include "economy/EarnBuild.h"
#include "economy/IncomeMoney.h"
#include "economy/Rampage.h"
#include "economy/TapDamage.h"
#include "economy/TimeLastSession.h"
#include "economy/UpgradeCatapults.h"
#include "economy/Wallet.h"
#include "flow/WindowsUI.h"
#include "host/core/GameObject.h"
#include "host/core/IntRange.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"

namespace kw {
namespace {

// The entry of `row` in a designer table, the last one past its end; null when empty.
template <class T>
const T* Entry(const std::vector<T>& table, size_t row) {
    // Callers must handle null: it means the table is empty, not that the row is too high. With
    // three entries, row 7 gives the third.
    if (table.empty()) return nullptr;
    return &table[std::min(row, table.size() - 1)];
}

}  // namespace

// Only the lower end is clamped. IsMaxed depends on the row running past the table, so index
// TimeResearch with it only after IsMaxed has returned false; the other tables go through Entry.
size_t UpgradeDetails::Row() const {
    return Level <= 0 ? 0 : static_cast<size_t>(Level);
}

// With three rows, levels 0 to 2 can be started and level 3 is the top. An empty TimeResearch
// counts as maxed from the start.
bool UpgradeDetails::IsMaxed() const {
    return Row() >= TimeResearch.size();
}

// Level 2 costs 250 x 3 = 750. The product is formed in 64 bits, so a huge stored level saturates
// instead of wrapping to a negative price.
int32_t UpgradeDetails::GetCurrentPrice() const {
    // A negative stored level is charged as level 0, never paid out.
    return SaturateToInt(kPriceStep * (int64_t{std::max(Level, 0)} + 1));
}

// Fractions are cut off, not rounded: 3725.9 gives 1 hour, 62 - 60 = 2 minutes and 3725.9 - 3720 =
// 5 seconds, so "1:02:05".
std::string UpgradeDetails::TimerText(float seconds) {
    // Beyond any duration a table holds, and far inside the int64 range.
    const double t = std::isfinite(seconds) ? std::clamp<double>(seconds, 0, 1e12) : 0;
    const auto hours = static_cast<int64_t>(t / 3600);
    const auto minutes = static_cast<int64_t>(t / 60 - static_cast<double>(hours) * 60);
    const auto secs =
        static_cast<int64_t>(t - static_cast<double>(static_cast<int64_t>(t / 60)) * 60);
    char text[64];
    std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ":%02" PRId64, hours, minutes, secs);
    return text;
}

void UpgradeDetails::EnsureLoaded() {
    if (loaded_) return;
    // Set before the work below, because LevelStep can run from here and call into other
    // components; a call back into this object must not load again.
    loaded_ = true;
    _wallet = FindObjectOfType<Wallet>();
    _windowsUI = FindObjectOfType<WindowsUI>();
    // The time away must be known before a countdown takes it off, whichever was created first.
    if (TimeLastSession* session = FindObjectOfType<TimeLastSession>()) session->EnsureComputed();

    Level = Prefs::GetInt(Prefs::Key("Level", Id));
    const std::string runningKey = Prefs::Key("_isprocess", Id);
    bool running = Prefs::GetInt(runningKey) >= 1;
    // Must come before the table is indexed below. Only the local flag is dropped; the saved one
    // stays at 1, so the research can resume if the table gets more rows.
    if (running && IsMaxed()) {
        log::Warning(log::Cat("UpgradeDetails ", Id, " on ", gameObject().Path(), ": level ", Level,
                              " has no row in TimeResearch; the saved research stays idle"));
        running = false;
    }
    if (running) {
        const float duration = TimeResearch[Row()];
        timer = Prefs::GetFloat(Prefs::Key("timer", Id));
        if (!std::isfinite(timer)) timer = duration;
        const double away = TimeLastSession::ts;
        // Compared with the full duration, not with what was left. With 100 s left of 3600 and 200
        // s away, the other branch runs, the timer ends below zero and the first Update completes
        // the level.
        if (away >= duration) {
            // Away for at least the whole duration: the level is done, whatever was left.
            LevelStep();
            running = false;
            // Without this the next load would find the research running and start on the
            // following level unpaid.
            Prefs::SetInt(runningKey, 0);
        } else {
            double session = Prefs::GetFloat("SessionTimer");
            if (!std::isfinite(session)) session = 0;
            // Never back: time away is at least 0 even with an odd "SessionTimer".
            timer -= static_cast<float>(std::max(0.0, away + session));
            // Rebuilds the elapsed part for the progress image: 3600 s with 2400 s left gives
            // 1200, a third of the bar.
            tempTimer = duration - timer;
        }
    }
    _isprocess = running ? 1 : 0;
    if (WindowsUI* windows = _windowsUI.Get()) {
        _clickAudios = windows->GetComponent<SoundSource>();
    }
    // Done after the branches above, since an absence may have ended the research and raised
    // Level.
    ShowView(running);
    RefreshLabels();
}

void UpgradeDetails::Update() {
    EnsureLoaded();
    if (_isprocess != 1) return;
    // Tested before the frame's time is taken off, so completion comes on the update after the
    // timer reaches zero; until then the label reads 0:00:00.
    if (timer <= 0) {
        Complete();
        return;
    }
    const float dt = Time::DeltaTime();
    timer -= dt;
    tempTimer += dt;
    const float* duration = Entry(TimeResearch, Row());
    if (Image* progress = researchProgressDisplay.Get()) {
        // A duration of 0 is valid content, hence the guard against dividing by it.
        progress->SetFillAmount(duration && *duration > 0 ? tempTimer / *duration : 0);
    }
    if (Label* l = timerDisplayText.Get()) l->text = TimerText(timer);
}

// The running state is cleared before LevelStep, so the effects it raises already see an idle
// research. The labels come last because they need the new level.
void UpgradeDetails::Complete() {
    tempTimer = 0;
    _isprocess = 0;
    ShowView(false);
    Prefs::SetInt(Prefs::Key("_isprocess", Id), 0);
    LevelStep();
    RefreshLabels();
}

// Level must rise before the effects are called: UpgradeCatapults reads it back to choose the
// value it shows. Labels are left to the caller.
void UpgradeDetails::LevelStep() {
    Level = SaturateToInt(int64_t{Level} + 1);
    Prefs::SetInt(Prefs::Key("Level", Id), Level);
    GameObject* target = ActiveElemeny.Get();
    if (!target) {
        log::Warning(log::Cat("UpgradeDetails ", Id, " on ", gameObject().Path(),
                              ": no ActiveElemeny, level ", Level, " raises no effect"));
        // The new level is already saved at this point and is kept without an effect.
        return;
    }
    // Whichever of these components the target carries are raised; if it has several, each gets
    // one step.
    if (auto* e = target->GetComponent<EarnBuild>()) e->Upgrade();
    if (auto* e = target->GetComponent<Rampage>()) e->Upgrade();
    if (auto* e = target->GetComponent<IncomeMoney>()) e->Upgrade();
    if (auto* e = target->GetComponent<BoostDamage>()) e->Upgrade();
    if (auto* e = target->GetComponent<TapDamage>()) e->Upgrade();
    if (auto* e = target->GetComponent<UpgradeCatapults>()) e->Upgrade();
}

void UpgradeDetails::Upgrade() {
    EnsureLoaded();
    if (IsMaxed()) return;  // top level: nothing to buy, nothing taken
    Wallet* wallet = _wallet.Get();
    if (!wallet) {
        log::Warning(log::Cat("UpgradeDetails ", Id, ": no Wallet in the scene, no research"));
        return;
    }
    const int32_t price = GetCurrentPrice();
    // GetMoney truncates, so 749.9 does not pay a price of 750.
    if (wallet->GetMoney() < price) return;
    // SetMoney adds its argument, hence the minus sign.
    wallet->SetMoney(-static_cast<float>(price));
    UseUpgrade();
}

// Reached directly as well as from Upgrade, so it repeats the top-level check, which also protects
// the table access below.
void UpgradeDetails::UseUpgrade() {
    EnsureLoaded();
    if (IsMaxed()) {
        log::Info(log::Cat("UpgradeDetails ", Id, ": level ", Level, " is the top, no research"));
        return;
    }
    timer = TimeResearch[Row()];
    _isprocess = 1;
    ShowView(true);
    // Flag and remaining time are both saved at the start, so a scene loaded later can resume the
    // countdown.
    Prefs::SetInt(Prefs::Key("_isprocess", Id), 1);
    SaveTimer();
    PlayClick();
}

void UpgradeDetails::GemUpgradeProcess() {
    EnsureLoaded();
    if (IsMaxed()) return;
    const int* price = Entry(gemPrice, Row());
    Wallet* wallet = _wallet.Get();
    if (!price || !wallet) {
        log::Warning(log::Cat("UpgradeDetails ", Id, ": no gem price or no Wallet, no rush"));
    } else if (wallet->GetGems() >= *price) {
        wallet->SetGems(-*price);
        timer = kGemRushSeconds;
    }
    PlayClick();
}

void UpgradeDetails::AdsUpgradeProcess() {
    EnsureLoaded();
    if (IsMaxed()) return;
    // Both counters shift by the same amount, so remaining plus elapsed still equals the duration.
    // With 3600 s left the timer becomes -14400 and the next Update completes the level.
    timer -= kAdsRushSeconds;
    tempTimer += kAdsRushSeconds;
    SaveTimer();
    PlayClick();
}

// Update does not call this, so the saved value is the one from the last explicit save, not the
// current frame's.
void UpgradeDetails::SaveTimer() {
    EnsureLoaded();  // never overwrite the saved time with a countdown not yet resumed
    Prefs::SetFloat(Prefs::Key("timer", Id), timer);
}

void UpgradeDetails::ShowView(bool running) {
    if (activeObjects.size() > 0) {
        if (GameObject* idle = activeObjects[0].Get()) idle->SetActive(!running);
    }
    if (activeObjects.size() > 1) {
        if (GameObject* busy = activeObjects[1].Get()) busy->SetActive(running);
    }
}

void UpgradeDetails::RefreshLabels() {
    // At the top there is no next level to number or to price.
    const bool maxed = IsMaxed();
    if (Label* l = LevelDisplayText.Get()) {
        l->text = maxed ? kMaxText : std::to_string(int64_t{Level} + 1);
    }
    if (Label* l = priceDisplayText.Get()) {
        const int* price = Entry(Price, Row());
        l->text = maxed ? kMaxText : price ? std::to_string(*price) : "";
    }
    // Unlike the other two labels, this one keeps showing the last gem price at the top level.
    if (Label* l = gemPriceDisplayText.Get()) {
        const int* price = Entry(gemPrice, Row());
        l->text = price ? std::to_string(*price) : "";
    }
    if (ButtonInfo* tag = startPriceTag.Get()) {
        // The tag gets the price that Upgrade really charges, not the Price row shown on the
        // label. Price and lock are set before CheckStatus is called.
        tag->price = GetCurrentPrice();
        tag->SetLocked(maxed);
        tag->CheckStatus();
    }
}

void UpgradeDetails::PlayClick() {
    if (SoundSource* click = _clickAudios.Get()) click->Play();
}

std::optional<ContentProblem> UpgradeDetails::CheckContent() const {
    // Checked first because the other tables are measured against its length. Only the first
    // problem found is reported.
    if (TimeResearch.empty()) return ContentProblem{"TimeResearch", "needs at least one level"};
    for (size_t i = 0; i < TimeResearch.size(); ++i) {
        // The finite test is needed besides the sign test, since NaN compares false with 0.
        if (!std::isfinite(TimeResearch[i]) || TimeResearch[i] < 0) {
            return ContentProblem{"TimeResearch",
                                  log::Cat("entry ", i, " is ", TimeResearch[i],
                                           "; a duration is a number of seconds from 0 up")};
        }
    }
    if (Price.size() != TimeResearch.size()) {
        return ContentProblem{"Price", log::Cat("needs one entry per level (", TimeResearch.size(),
                                                "), got ", Price.size())};
    }
    if (gemPrice.size() != TimeResearch.size()) {
        return ContentProblem{
            "gemPrice", log::Cat("needs one entry per level (", TimeResearch.size(), "), got ",
                                 gemPrice.size())};
    }
    for (size_t i = 0; i < gemPrice.size(); ++i) {
        if (gemPrice[i] < 0) {
            return ContentProblem{"gemPrice", log::Cat("entry ", i, " is negative")};
        }
    }
    if (activeObjects.size() != 2) {
        return ContentProblem{
            "activeObjects", log::Cat("needs 2 views (idle, running), got ", activeObjects.size())};
    }
    return std::nullopt;
}

// Level and _isprocess are listed, but EnsureLoaded replaces whatever they hold with the saved
// values.
void UpgradeDetails::Reflect(TypeBuilder& t) {
    t.Field("Id", &UpgradeDetails::Id);
    t.Field("TimeResearch", &UpgradeDetails::TimeResearch);
    t.Field("Price", &UpgradeDetails::Price);
    t.Field("gemPrice", &UpgradeDetails::gemPrice);
    t.Field("Level", &UpgradeDetails::Level);
    t.Field("activeObjects", &UpgradeDetails::activeObjects);
    t.Field("priceDisplayText", &UpgradeDetails::priceDisplayText);
    t.Field("gemPriceDisplayText", &UpgradeDetails::gemPriceDisplayText);
    t.Field("LevelDisplayText", &UpgradeDetails::LevelDisplayText);
    t.Field("timerDisplayText", &UpgradeDetails::timerDisplayText);
    t.Field("researchProgressDisplay", &UpgradeDetails::researchProgressDisplay);
    t.Field("ActiveElemeny", &UpgradeDetails::ActiveElemeny);
    t.Field("_clickAudios", &UpgradeDetails::_clickAudios);
    t.Field("_windowsUI", &UpgradeDetails::_windowsUI);
    t.Field("_wallet", &UpgradeDetails::_wallet);
    t.Field("startPriceTag", &UpgradeDetails::startPriceTag);
    t.Field("timer", &UpgradeDetails::timer);
    t.Field("tempTimer", &UpgradeDetails::tempTimer);
    t.Field("_isprocess", &UpgradeDetails::_isprocess);
    t.Method("Upgrade", &UpgradeDetails::Upgrade);
    t.Method("UseUpgrade", &UpgradeDetails::UseUpgrade);
    t.Method("GemUpgradeProcess", &UpgradeDetails::GemUpgradeProcess);
    t.Method("AdsUpgradeProcess", &UpgradeDetails::AdsUpgradeProcess);
    t.Method("SaveTimer", &UpgradeDetails::SaveTimer);
}

KW_COMPONENT(UpgradeDetails)

}  // namespace kw

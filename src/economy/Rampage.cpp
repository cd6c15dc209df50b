/*
 * Starts, times and ends rampages per line. The public entries check the line, the paid ones also
 * its warriors and the wallet, and all end up in Activate, which fills the line's timer, hands the
 * current tier's factor to the line controller and sets the line's active flag. Update runs
 * RunPhase for a flagged line until the timer is used up; Stop then tells the controller and
 * clears the flag. Activate indexes its lists unchecked, so ValidLine has to pass first.
 */
#include "economy/Rampage.h"

#include <algorithm>
#include <cstdio>

#include "economy/ButtonInfo.h"
#include "economy/Wallet.h"
#include "economy/WarriorsCoreUpgrade.h"
#include "flow/AudioManager.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"

namespace kw {

namespace {

// The two active flags, the two prices and the sizes demanded in CheckContent are also written for
// two lines, so this number cannot be raised alone.
constexpr int kLines = 2;

void Show(const std::vector<Ref<GameObject>>& objects, int id, bool on) {
    // A negative id turns into a huge size_t, so this one test refuses -1 as well as an id past
    // the end.
    if (static_cast<size_t>(id) >= objects.size()) return;
    if (GameObject* o = objects[static_cast<size_t>(id)].Get()) o->SetActive(on);
}

}  // namespace

int32_t Rampage::PriceOf(int id) {
    return id <= 0 ? kPriceLine0 : kPriceLine1;
}

// The saved duration replaces whatever the field held; without one, 10 s is used and stored at
// once. Activate and Upgrade call this first so that they do not depend on Start having run.
void Rampage::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (Prefs::HasKey("timerRampage")) {
        timerRampage = Prefs::GetFloat("timerRampage");
    } else {
        timerRampage = kDefaultDuration;
        Prefs::SetFloat("timerRampage", kDefaultDuration);
    }
    RefreshDurationLabel();
}

Wallet* Rampage::FindWallet() {
    if (!_wallet.Get()) _wallet = FindObjectOfType<Wallet>();
    return _wallet.Get();
}

void Rampage::Start() {
    FindWallet();
    if (!_audioManager.Get()) _audioManager = FindObjectOfType<AudioManager>();
    EnsureLoaded();
    RefreshDurationLabel();
    RefreshButtons();
}

void Rampage::RefreshDurationLabel() {
    Label* label = timerRampageDisplayText.Get();
    if (!label) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.1fs", static_cast<double>(timerRampage));
    label->text = text;
}

bool Rampage::ValidLine(int id, const char* what) const {
    // Only lines 0 and 1 have timers, tiers and a controller; anything else is refused
    // before any money is taken.
    const size_t line = static_cast<size_t>(id);
    // The id < 0 test stops the chain before the converted index is used. All five factors are
    // demanded even for a first rampage, so no later tier can run off the end of _cycle.
    if (id < 0 || id >= kLines || line >= _warriorsLine.size() || !_warriorsLine[line].Get() ||
        line >= _timer.size() || line >= _multiplier.size() || _cycle.size() < kLastTier + 1) {
        log::Warning(log::Cat("Rampage: ", what, " of line ", id, " skipped: no such line"));
        return false;
    }
    return true;
}

bool Rampage::Reaches(int id) const {
    const size_t line = static_cast<size_t>(id);
    const WarriorsCoreUpgrade* controller =
        id >= 0 && line < _warriorsLine.size() ? _warriorsLine[line].Get() : nullptr;
    return controller && controller->HasPromotedWarrior();
}

bool Rampage::ReachesOrSays(int id) const {
    if (Reaches(id)) return true;
    // Only promoted warriors take part: the money would buy nothing.
    log::Info(log::Cat("Rampage: line ", id, " has no promoted warrior, nothing bought"));
    return false;
}

void Rampage::RefreshButtons() {
    for (int id = 0; id < kLines; ++id) {
        const size_t line = static_cast<size_t>(id);
        const bool reaches = Reaches(id);
        if (line < buttonInfo.size()) {
            if (ButtonInfo* tag = buttonInfo[line].Get()) tag->SetLocked(!reaches);
        }
        if (line < lockNoteText.size()) {
            if (Label* note = lockNoteText[line].Get()) note->text = reaches ? "" : kNoWarriorNote;
        }
    }
}

void Rampage::UseRampage(int id) {
    if (!ValidLine(id, "paid rampage") || !ReachesOrSays(id)) return;
    Wallet* wallet = FindWallet();
    if (!wallet) {
        log::Warning("Rampage: no Wallet, nothing bought");
        return;
    }
    const int32_t cost = PriceOf(id);
    if (wallet->GetMoney() < cost) return;
    wallet->SetMoney(-static_cast<float>(cost));
    Activate(id);
}

// Skips the promoted-warrior test of the paid entries: without such a warrior the timer still runs
// and the tier still moves up.
void Rampage::AdsRampage(int id) {
    if (!ValidLine(id, "free rampage")) return;
    Activate(id);
}

void Rampage::RampageButtonLine(int id) {
    if (!ValidLine(id, "rampage button") || !ReachesOrSays(id)) return;
    if (static_cast<size_t>(id) >= price.size()) {
        log::Warning(log::Cat("Rampage: no price for line ", id, ", nothing bought"));
        return;
    }
    Wallet* wallet = FindWallet();
    if (!wallet) {
        log::Warning("Rampage: no Wallet, nothing bought");
        return;
    }
    // Both amounts together must be affordable before either is taken.
    const int32_t first = price[static_cast<size_t>(id)];
    // Summed in 64 bits because a price near the int32_t limit plus 950 would overflow. With
    // price[0] = 200 the total is 200 + 800 = 1000: at 999 nothing is taken, at 1000 the first 200
    // go and UseRampage finds exactly its 800.
    const int64_t total = static_cast<int64_t>(first) + PriceOf(id);
    if (static_cast<int64_t>(wallet->GetMoney()) < total) return;
    wallet->SetMoney(-static_cast<float>(first));
    UseRampage(id);
}

void Rampage::Activate(int id) {
    EnsureLoaded();
    const size_t line = static_cast<size_t>(id);
    // A rampage already running is restarted, not lengthened: with 3 s left of 10 the timer goes
    // back to 10, and the next tier's factor applies.
    _timer[line] = timerRampage;
    const size_t tier = static_cast<size_t>(std::clamp(_multiplier[line], 0, kLastTier));
    _warriorsLine[line]->UseRampage(_cycle[tier]);
    Show(_activeUITimer, id, true);
    // The factor was read first, so the raised tier counts for the next rampage. From 0, the first
    // call uses _cycle[0], stores 1 and shows "X2"; at 4 the tier stays and the label keeps "X5".
    if (_multiplier[line] <= kLastTier - 1) ++_multiplier[line];
    if (line < multiplierDisplayText.size()) {
        if (Label* l = multiplierDisplayText[line].Get()) {
            l->text = "X" + std::to_string(static_cast<int64_t>(_multiplier[line]) + 1);
        }
    }
    if (id < 1) {
        _isActive1 = true;
    } else {
        _isActive2 = true;
    }
    if (!_audioManager.Get()) _audioManager = FindObjectOfType<AudioManager>();
    if (AudioManager* audio = _audioManager.Get()) audio->SFXPlay(kSound);
}

void Rampage::Update() {
    // Promotions come from line purchases, adverts and relaunches alike: follow them here.
    RefreshButtons();
    if (_isActive1) RunPhase(0);
    if (_isActive2) RunPhase(1);
}

void Rampage::RunPhase(int id) {
    const size_t line = static_cast<size_t>(id);
    _timer[line] -= Time::DeltaTime();
    if (line < progress.size()) {
        if (Image* fill = progress[line].Get()) {
            // Measured against the current duration, so a research step during a rampage makes the
            // bar drop: 5 s left is 0.5 of 10 s but about 0.48 of 10.5 s. The test avoids dividing
            // by zero.
            fill->SetFillAmount(timerRampage > 0 ? _timer[line] / timerRampage : 0.0f);
        }
    }
    // Written so that a remaining time that is not a number ends the rampage too.
    if (!(_timer[line] > 0)) {
        Stop(id);
        Show(_activeUITimer, id, false);
    }
}

void Rampage::Stop(int id) {
    const size_t index = static_cast<size_t>(id);
    if (WarriorsCoreUpgrade* line =
            index < _warriorsLine.size() ? _warriorsLine[index].Get() : nullptr) {
        line->StopRampage();
    } else {
        log::Warning(log::Cat("Rampage: the controller of line ", id, " is gone"));
    }
    // Cleared even when the controller is gone; otherwise Update would come back here and log the
    // warning every frame.
    if (id < 1) {
        _isActive1 = false;
    } else {
        _isActive2 = false;
    }
}

void Rampage::Upgrade() {
    EnsureLoaded();
    // Loading first keeps saved progress: with 12 s saved this stores 12.5, where adding to the
    // unloaded default would overwrite it with 10.5. A rampage under way keeps its remaining
    // seconds.
    timerRampage += kDurationStep;
    Prefs::SetFloat("timerRampage", timerRampage);
    RefreshDurationLabel();
}

std::optional<ContentProblem> Rampage::CheckContent() const {
    if (_cycle.size() < kLastTier + 1) {
        return ContentProblem{"_cycle", log::Cat(_cycle.size(), " factors; the tiers need 5")};
    }
    if (_multiplier.size() != kLines) {
        return ContentProblem{"_multiplier", log::Cat(_multiplier.size(), " entries; expected 2")};
    }
    if (_timer.size() != kLines) {
        return ContentProblem{"_timer", log::Cat(_timer.size(), " entries; expected 2")};
    }
    for (size_t i = 0; i < price.size(); ++i) {
        // A negative price would add money when RampageButtonLine takes it.
        if (price[i] < 0) {
            return ContentProblem{"price", log::Cat("line ", i, ": ", price[i], " is below 0")};
        }
    }
    return std::nullopt;
}

void Rampage::Reflect(TypeBuilder& t) {
    t.Field("timerRampageDisplayText", &Rampage::timerRampageDisplayText);
    t.Field("multiplierDisplayText", &Rampage::multiplierDisplayText);
    t.Field("_warriorsLine", &Rampage::_warriorsLine);
    t.Field("price", &Rampage::price);
    t.Field("timerRampage", &Rampage::timerRampage);
    t.Field("_cycle", &Rampage::_cycle);
    t.Field("progress", &Rampage::progress);
    t.Field("_activeUITimer", &Rampage::_activeUITimer);
    t.Field("_multiplier", &Rampage::_multiplier);
    t.Field("_timer", &Rampage::_timer);
    t.Field("_isActive1", &Rampage::_isActive1);
    t.Field("_isActive2", &Rampage::_isActive2);
    t.Field("_wallet", &Rampage::_wallet);
    t.Field("_audioManager", &Rampage::_audioManager);
    t.Field("buttonInfo", &Rampage::buttonInfo);
    t.Field("lockNoteText", &Rampage::lockNoteText);
    t.Method("UseRampage", &Rampage::UseRampage);
    t.Method("AdsRampage", &Rampage::AdsRampage);
    t.Method("RampageButtonLine", &Rampage::RampageButtonLine);
    t.Method("Upgrade", &Rampage::Upgrade);
}

KW_COMPONENT(Rampage)

}  // namespace kw

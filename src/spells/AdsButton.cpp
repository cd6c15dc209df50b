/*
 * Runs two timed bonuses over state that other code can read: UseAdsSpell fills a slot of _timer,
 * sets the bonus's static value and raises its flag. Update then passes each flagged bonus to
 * UseingBonus, which counts the slot down, and EndBonus puts the value back to 1. The statics
 * belong to the class, not to one component, so they outlive a scene until Awake resets them.
 */
#include "spells/AdsButton.h"

#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/platform/Log.h"
#include "host/ui/Image.h"

namespace kw {

float AdsButton::TimeScaleValue = 1.0f;
KW_STATIC(AdsButton, TimeScaleValue)
int AdsButton::MoneyBonusX = 1;
KW_STATIC(AdsButton, MoneyBonusX)

namespace {

void Show(const std::vector<Ref<GameObject>>& objects, int id, bool on) {
    // A negative id turns into a huge size_t here, so this one test rejects both ends of the
    // range.
    if (static_cast<size_t>(id) >= objects.size()) return;
    if (GameObject* o = objects[static_cast<size_t>(id)].Get()) o->SetActive(on);
}

}  // namespace

void AdsButton::Awake() {
    // A fresh battle scene starts with both bonuses off, whatever the last scene left.
    TimeScaleValue = 1.0f;
    MoneyBonusX = 1;
    // One slot per designer duration, all at zero; the index checks below rely on this size.
    _timer.assign(generalSpellTimers.size(), 0.0f);
}

void AdsButton::UseAdsSpell(int id) {
    const size_t index = static_cast<size_t>(id);
    if (id < kSpeedBonus || id > kMoneyBonus || index >= generalSpellTimers.size() ||
        index >= _timer.size()) {
        log::Warning(log::Cat("AdsButton: no bonus ", id, ", nothing granted"));
        return;
    }
    // A grant during a running bonus starts its full time again; it does not add to it.
    _timer[index] = generalSpellTimers[index];
    if (id == kSpeedBonus) {
        TimeScaleValue = kSpeedScale;
        // The static only records the speed; this call is what makes the game run faster.
        Time::SetTimeScale(kSpeedScale);
        _isTimeBonus = true;
    } else {
        MoneyBonusX = kMoneyFactor;
        _isMoneyBonus = true;
    }
    Show(spellObjects, id, true);
}

void AdsButton::Update() {
    if (_isTimeBonus) UseingBonus(kSpeedBonus);
    if (_isMoneyBonus) UseingBonus(kMoneyBonus);
}

void AdsButton::UseingBonus(int id) {
    const size_t index = static_cast<size_t>(id);
    if (index >= _timer.size() || index >= generalSpellTimers.size()) {
        EndBonus(id);
        return;
    }
    // Game seconds: the speed bonus thus lasts half its time in real seconds, and a pause
    // holds both countdowns.
    if (_timer[index] > 0) {
        _timer[index] -= Time::DeltaTime();
        if (index < timerProgess.size()) {
            if (Image* bar = timerProgess[index].Get()) {
                const float full = generalSpellTimers[index];
                // With a full time of 60 and 45 left the bar shows 0.75. A duration of 0 would
                // divide by zero, hence the guard.
                bar->SetFillAmount(full > 0 ? _timer[index] / full : 0.0f);
            }
        }
        return;
    }
    // The frame after the time runs out.
    _timer[index] = 0;
    // The last step may leave the slot slightly below zero, for example 0.01 - 0.03 = -0.02, so it
    // is zeroed before the mark is hidden and the bonus ended.
    Show(spellObjects, id, false);
    EndBonus(id);
}

void AdsButton::EndBonus(int id) {
    if (id == kMoneyBonus) {
        MoneyBonusX = 1;
        _isMoneyBonus = false;
    } else {
        TimeScaleValue = 1.0f;
        Time::SetTimeScale(1.0f);
        _isTimeBonus = false;
    }
}

std::optional<ContentProblem> AdsButton::CheckContent() const {
    for (size_t i = 0; i < generalSpellTimers.size(); ++i) {
        // Written as a negation so that NaN, which fails every comparison, is reported too.
        if (!(generalSpellTimers[i] >= 0)) {
            return ContentProblem{
                "generalSpellTimers",
                log::Cat("bonus ", i, ": ", generalSpellTimers[i], " is below 0")};
        }
    }
    return std::nullopt;
}

void AdsButton::Reflect(TypeBuilder& t) {
    t.Field("generalSpellTimers", &AdsButton::generalSpellTimers);
    t.Field("spellObjects", &AdsButton::spellObjects);
    t.Field("timerProgess", &AdsButton::timerProgess);
    t.Field("_timer", &AdsButton::_timer);
    t.Field("_isTimeBonus", &AdsButton::_isTimeBonus);
    t.Field("_isMoneyBonus", &AdsButton::_isMoneyBonus);
    t.Method("UseAdsSpell", &AdsButton::UseAdsSpell);
}

KW_COMPONENT(AdsButton)

}  // namespace kw

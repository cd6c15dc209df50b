/*
 * Keeps an animator's parameters in small vectors searched by name, adding an entry the first time
 * a name is set. Trigger and bool setters pass through Record, which stamps each event with the
 * current frame; floats and consumed triggers leave no event. State() keeps nothing of its own:
 * each call works it out from the bools.
 */
#include "host/media/Animator.h"

#include <algorithm>

#include "host/core/Time.h"

namespace kw {
namespace {

// Parameters are few per animator, so a linear search beats a map.
template <class List>
auto* FindByName(List& list, const std::string& name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
    // The pointer aims into the vector, so it holds only until the next emplace_back on that list.
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

void Animator::Reflect(TypeBuilder& t) {
    t.Field("states", &Animator::states);
    t.Field("defaultState", &Animator::defaultState);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
}

Animator::Trigger* Animator::FindTrigger(const std::string& name) {
    return FindByName(triggers_, name);
}

const Animator::Trigger* Animator::FindTrigger(const std::string& name) const {
    return FindByName(triggers_, name);
}

void Animator::Record(AnimatorEvent::Kind kind, const std::string& name, bool value) {
    // Dropping half at a time keeps the trim amortised O(1) per event.
    if (history_.size() >= 2 * kHistoryLimit) {
        // At 2048 entries the oldest 1024 go and the push below makes 1025, so History() can hold
        // up to 2048 entries.
        history_.erase(history_.begin(), history_.begin() + kHistoryLimit);
    }
    history_.push_back({kind, name, value, Time::FrameCount()});
}

void Animator::SetTrigger(const std::string& name) {
    Trigger* t = FindTrigger(name);
    if (!t) t = &triggers_.emplace_back(Trigger{name});
    // Firing twice before a consume counts 2 but leaves a single set flag, so only one
    // ConsumeTrigger returns true.
    ++t->count;
    t->set = true;
    lastTrigger_ = name;
    Record(AnimatorEvent::Kind::Trigger, name, true);
}

void Animator::ResetTrigger(const std::string& name) {
    Trigger* t = FindTrigger(name);
    if (!t || !t->set) return;
    t->set = false;
    Record(AnimatorEvent::Kind::ResetTrigger, name, false);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const Trigger* t = FindTrigger(name);
    return t && t->set;
}

bool Animator::ConsumeTrigger(const std::string& name) {
    Trigger* t = FindTrigger(name);
    if (!t || !t->set) return false;
    t->set = false;
    return true;
}

int Animator::TriggerCount(const std::string& name) const {
    const Trigger* t = FindTrigger(name);
    return t ? t->count : 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    Param<bool>* p = FindByName(bools_, name);
    // Setting an unseen bool to false adds its entry but records no event.
    if (!p) p = &bools_.emplace_back(Param<bool>{name, false});
    if (p->value == value) return;  // an unset bool already reads false
    p->value = value;
    Record(AnimatorEvent::Kind::Bool, name, value);
}

bool Animator::GetBool(const std::string& name) const {
    const Param<bool>* p = FindByName(bools_, name);
    return p && p->value;
}

void Animator::SetFloat(const std::string& name, float value) {
    Param<float>* p = FindByName(floats_, name);
    if (!p) p = &floats_.emplace_back(Param<float>{name, 0.0f});
    p->value = value;
}

float Animator::GetFloat(const std::string& name) const {
    const Param<float>* p = FindByName(floats_, name);
    return p ? p->value : 0.0f;
}

// With states {"Dead", "Walking"} and both true, this gives "Dead". The reference points into this
// animator's own fields, so changing them can invalidate it.
const std::string& Animator::State() const {
    for (const std::string& s : states) {
        if (GetBool(s)) return s;
    }
    return defaultState;
}

KW_COMPONENT(Animator)

}  // namespace kw

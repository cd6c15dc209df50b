/*
 * Hands a save request on to each research controller in the scene and, before a scene change,
 * saves the leave time first. The controllers are gathered once, by Start or by an earlier save,
 * and that list is reused.
 */
#include "economy/SaveTimers.h"

#include "economy/TimeLastSession.h"
#include "economy/UpgradeDetails.h"
#include "host/core/World.h"
#include "host/platform/Log.h"

namespace kw {

void SaveTimers::Collect() {
    if (collected_) return;
    collected_ = true;
    _upgradeDetails.clear();
    // A controller created after this search is not in the list, so its timer is not saved from
    // here.
    for (UpgradeDetails* research : FindObjectsOfType<UpgradeDetails>()) {
        _upgradeDetails.emplace_back(research);
    }
    _count = static_cast<int>(_upgradeDetails.size());
}

void SaveTimers::SaveTimerEvent() {
    Collect();
    for (const Ref<UpgradeDetails>& research : _upgradeDetails) {
        if (UpgradeDetails* r = research.Get()) r->SaveTimer();
    }
}

void SaveTimers::SaveBeforeSceneChange(const char* who) {
    if (TimeLastSession* session = FindObjectOfType<TimeLastSession>()) {
        session->SaveTime();
    } else {
        log::Warning(
            log::Cat(who, ": no TimeLastSession in the scene, the leave time is not saved"));
    }
    // Looked up apart from the session, so a scene lacking one component still saves the other's
    // part.
    if (SaveTimers* timers = FindObjectOfType<SaveTimers>()) {
        timers->SaveTimerEvent();
    } else {
        log::Warning(
            log::Cat(who, ": no SaveTimers in the scene, the research timers are not saved"));
    }
}

void SaveTimers::Reflect(TypeBuilder& t) {
    t.Field("_upgradeDetails", &SaveTimers::_upgradeDetails);
    t.Field("_count", &SaveTimers::_count);
    t.Method("SaveTimerEvent", &SaveTimers::SaveTimerEvent);
}

KW_COMPONENT(SaveTimers)

}  // namespace kw

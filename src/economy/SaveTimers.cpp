#include "economy/SaveTimers.h"

#include "economy/UpgradeDetails.h"
#include "host/core/World.h"

namespace kw {

void SaveTimers::Collect() {
    if (collected_) return;
    collected_ = true;
    _upgradeDetails.clear();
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

void SaveTimers::Reflect(TypeBuilder& t) {
    t.Field("_upgradeDetails", &SaveTimers::_upgradeDetails);
    t.Field("_count", &SaveTimers::_count);
    t.Method("SaveTimerEvent", &SaveTimers::SaveTimerEvent);
}

KW_COMPONENT(SaveTimers)

}  // namespace kw

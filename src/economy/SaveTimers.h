#pragma once
// Saves the remaining time of every research of the scene in one go, before the scene
// changes; the countdowns are otherwise saved only when a level starts or is rushed.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class UpgradeDetails;

class SaveTimers : public Component {
public:
    // Every research controller of the scene, collected at start (or on the first save).
    std::vector<Ref<UpgradeDetails>> _upgradeDetails;
    // Their number.
    int _count = 0;

    // Writes each research's remaining time ("timer" + its id).
    void SaveTimerEvent();
    // Before a scene change of the loop (restart, next level, back to the base, continue):
    // the time of leaving, then every research's remaining time, so that the next scene
    // takes off only the loading time. `who` names the caller in the warning when the
    // scene lacks either component.
    static void SaveBeforeSceneChange(const char* who);

    void Start() override { Collect(); }
    static void Reflect(TypeBuilder& t);

private:
    void Collect();
    bool collected_ = false;
};

}  // namespace kw

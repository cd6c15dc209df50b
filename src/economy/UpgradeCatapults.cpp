#include "economy/UpgradeCatapults.h"

#include "host/platform/Prefs.h"
#include "host/ui/Label.h"

namespace kw {

// Loaded once, on first need (start or the first Upgrade), like the other research targets.
void UpgradeCatapults::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (Prefs::HasKey("catapultCycle")) _cycle = Prefs::GetInt("catapultCycle");
    _currentLevel = Prefs::GetInt("_currentLevelCatapult");
}

void UpgradeCatapults::Upgrade() {
    EnsureLoaded();
    ++_currentLevel;
    if (_currentLevel >= 6) {
        if (_cycle <= 7) ++_cycle;
        _currentLevel = 0;
        Prefs::SetInt("catapultCycle", _cycle);
    }
    Prefs::SetInt("_currentLevelCatapult", _currentLevel);
}

void UpgradeCatapults::Reflect(TypeBuilder& t) {
    t.Field("_attackDisplayText", &UpgradeCatapults::_attackDisplayText);
    t.Field("_attack", &UpgradeCatapults::_attack);
    t.Field("_cycle", &UpgradeCatapults::_cycle);
    t.Field("_currentLevel", &UpgradeCatapults::_currentLevel);
    t.Method("Upgrade", &UpgradeCatapults::Upgrade);
}

KW_COMPONENT(UpgradeCatapults)

}  // namespace kw

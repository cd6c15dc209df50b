#include "economy/UpgradeCatapults.h"

#include <algorithm>
#include <string>

#include "economy/UpgradeDetails.h"
#include "host/core/GameObject.h"
#include "host/core/IntRange.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/ui/Label.h"

namespace kw {

// Loaded once, on first need (start or the first Upgrade), like the other research targets:
// a research that completes while the scene is created calls Upgrade before Start.
void UpgradeCatapults::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    _upgradeDetails = GetComponent<UpgradeDetails>();
    if (Prefs::HasKey("catapultCycle")) _cycle = Prefs::GetInt("catapultCycle");
    _currentLevel = Prefs::GetInt("_currentLevelCatapult");
    RefreshLabel();
}

void UpgradeCatapults::Upgrade() {
    EnsureLoaded();
    // A saved level past the cycle (even at the int limit) wraps like the last one.
    _currentLevel = SaturateToInt(int64_t{_currentLevel} + 1);
    if (_currentLevel >= 6) {
        if (_cycle <= 7) ++_cycle;
        _currentLevel = 0;
        Prefs::SetInt("catapultCycle", _cycle);
    }
    Prefs::SetInt("_currentLevelCatapult", _currentLevel);
    RefreshLabel();
}

void UpgradeCatapults::RefreshLabel() {
    Label* label = _attackDisplayText.Get();
    if (!label || _attack.empty()) return;
    const UpgradeDetails* research = _upgradeDetails.Get();
    if (!research) {
        if (!warnedNoResearch_) {
            log::Warning(log::Cat("UpgradeCatapults on ", gameObject().Path(),
                                  ": no UpgradeDetails on the object, the value stays as it is"));
            warnedNoResearch_ = true;
        }
        return;
    }
    // A research at its top level reads the last value; a negative stored level the first.
    const size_t row =
        std::min(static_cast<size_t>(std::max(research->Level, 0)), _attack.size() - 1);
    label->text = std::to_string(_attack[row]);
}

std::optional<ContentProblem> UpgradeCatapults::CheckContent() const {
    if (_attack.empty()) return ContentProblem{"_attack", "needs a value for research level 0"};
    if (!GetComponent<UpgradeDetails>()) {
        return ContentProblem{"_upgradeDetails",
                              "the catapult research (UpgradeDetails) must sit on the same object"};
    }
    return std::nullopt;
}

void UpgradeCatapults::Reflect(TypeBuilder& t) {
    t.Field("_attackDisplayText", &UpgradeCatapults::_attackDisplayText);
    t.Field("_attack", &UpgradeCatapults::_attack);
    t.Field("_upgradeDetails", &UpgradeCatapults::_upgradeDetails);
    t.Field("_cycle", &UpgradeCatapults::_cycle);
    t.Field("_currentLevel", &UpgradeCatapults::_currentLevel);
    t.Method("Upgrade", &UpgradeCatapults::Upgrade);
}

KW_COMPONENT(UpgradeCatapults)

}  // namespace kw

#pragma once
// The catapult value of the upgrade window: a level within a cycle of six, and the number of
// completed cycles (at most 8), both saved. The label shows the value of the catapult
// research's level, read from the research on the same object. The value is shown only;
// the catapults' damage in battle does not read it.

#include <optional>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Label;
class UpgradeDetails;

class UpgradeCatapults : public Component {
public:
    // Shows the value at the research's level.
    Ref<Label> _attackDisplayText;
    // The value shown per research level (designer's); past its end the last entry shows.
    std::vector<int> _attack;
    // The catapult research on this object, found at start; its Level picks the value.
    Ref<UpgradeDetails> _upgradeDetails;
    // Completed cycles of six levels, at most 8.
    int _cycle = 0;
    // Level within the current cycle, 0 to 5.
    int _currentLevel = 0;

    // One research step: the level wraps from 5 to 0 and completes a cycle; the label
    // follows the research's new level.
    void Upgrade();

    void Start() override { EnsureLoaded(); }
    // _attack needs a value; the research must sit on the same object.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    void EnsureLoaded();
    void RefreshLabel();
    bool loaded_ = false;
    bool warnedNoResearch_ = false;
};

}  // namespace kw

#pragma once
// The catapult value of the upgrade window: a level within a cycle of six, and the number of
// completed cycles (at most 8), both saved. The value is shown only; the catapults' damage
// in battle does not read it.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Label;

class UpgradeCatapults : public Component {
public:
    Ref<Label> _attackDisplayText;
    std::vector<int> _attack;  // the value shown per research level (designer's)
    int _cycle = 0;
    int _currentLevel = 0;

    // One research step: the level wraps from 5 to 0 and completes a cycle.
    void Upgrade();

    void Start() override { EnsureLoaded(); }
    static void Reflect(TypeBuilder& t);

private:
    void EnsureLoaded();
    bool loaded_ = false;
};

}  // namespace kw

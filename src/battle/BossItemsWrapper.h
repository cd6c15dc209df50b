#pragma once
// The boss-progress panel: one item per five levels. Items of the bosses already passed
// are checked, the item of the coming boss is shown in full colour, the rest keep their
// look.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class BossItem;
class PlayerData;

class BossItemsWrapper : public Component {
public:
    // Levels per boss item.
    static constexpr int kLevelsPerItem = 5;

    // The items, taken from the panel's children in order at start.
    std::vector<Ref<BossItem>> _bossItem;
    // Looked up at start.
    Ref<PlayerData> _playerData;

    void Start() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

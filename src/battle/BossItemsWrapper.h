#pragma once
// The boss-progress panel: one item per five levels. Items of the bosses already passed
// are checked, the item of the coming boss is shown in full colour, the rest keep their
// look. The run is endless and the panel is not: past its last item it pages on, each
// page starting with the last boss of the page before, so the coming boss always has an
// item and the one just beaten stays in view.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class BossItem;
class Label;
class PlayerData;

class BossItemsWrapper : public Component {
public:
    // Levels per boss item.
    static constexpr int kLevelsPerItem = 5;

    // The items, taken from the panel's children in order at start.
    std::vector<Ref<BossItem>> _bossItem;
    // Looked up at start.
    Ref<PlayerData> _playerData;
    // Optional caption naming the bosses the items stand for ("Bosses 12-23"), so that a
    // later page does not read as the first one.
    Ref<Label> _rangeText;

    // The boss (0-based, one per five levels) shown by the first item when the coming boss
    // is `coming` on a panel of `count` items.
    static int FirstShown(int coming, int count);

    void Start() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

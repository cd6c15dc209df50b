/*
 * Turns the player's level into one page of boss items, once, at start. Start collects the items
 * and the player, asks FirstShown which boss opens the page, and then marks the items and writes
 * the caption from that number.
 */
#include "battle/BossItemsWrapper.h"

#include <cstdint>

#include "battle/BossItem.h"
#include "battle/PlayerData.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"

namespace kw {

int BossItemsWrapper::FirstShown(int coming, int count) {
    if (coming <= 0 || count <= 0) return 0;
    if (count == 1) return coming;
    // Pages of count - 1 new bosses: the last item of a page is the first of the next.
    const int step = count - 1;
    // With 12 items the step is 11: coming 11 gives 0, so it sits on the last item, and coming 12
    // gives 11, which the caption shows as 12-23.
    return (coming - 1) / step * step;
}

void BossItemsWrapper::Start() {
    _bossItem.clear();
    for (BossItem* item : gameObject().GetComponentsInChildren<BossItem>()) {
        _bossItem.emplace_back(item);
    }
    _playerData = FindObjectOfType<PlayerData>();
    PlayerData* player = _playerData.Get();
    if (!player) {
        log::Warning("BossItemsWrapper: no PlayerData in the scene");
        return;
    }
    const int count = static_cast<int>(_bossItem.size());
    if (count == 0) {
        log::Warning("BossItemsWrapper: the panel has no items");
        return;
    }
    const int coming = player->level < 0 ? 0 : player->level / kLevelsPerItem;
    const int first = FirstShown(coming, count);
    for (int i = 0; i < coming - first; ++i) {
        if (BossItem* item = _bossItem[static_cast<size_t>(i)].Get()) item->Check(1);
    }
    // The index stays within the panel, because FirstShown keeps coming - first between 0 and
    // count - 1.
    BossItem* next = _bossItem[static_cast<size_t>(coming - first)].Get();
    if (Image* picture = next ? next->avatar.Get() : nullptr) picture->color = Color{1, 1, 1, 1};
    if (Label* range = _rangeText.Get()) {
        range->text = log::Cat("Bosses ", first + 1, "-", first + count);
    }
}

void BossItemsWrapper::Reflect(TypeBuilder& t) {
    t.Field("_bossItem", &BossItemsWrapper::_bossItem);
    t.Field("_playerData", &BossItemsWrapper::_playerData);
    t.Field("_rangeText", &BossItemsWrapper::_rangeText);
}

KW_COMPONENT(BossItemsWrapper)

}  // namespace kw

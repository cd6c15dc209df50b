#include "battle/BossItemsWrapper.h"

#include <cstdint>

#include "battle/BossItem.h"
#include "battle/PlayerData.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/ui/Image.h"

namespace kw {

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
    const int coming = player->level / kLevelsPerItem;
    const int count = static_cast<int>(_bossItem.size());
    for (int i = 0; i < coming && i < count; ++i) {
        if (BossItem* item = _bossItem[static_cast<size_t>(i)].Get()) item->Check(1);
    }
    if (coming < 0 || coming >= count) {
        log::Warning(log::Cat("BossItemsWrapper: ", count, " items, too few for level ",
                              int64_t{player->level} + 1));
        return;
    }
    BossItem* next = _bossItem[static_cast<size_t>(coming)].Get();
    if (Image* picture = next ? next->avatar.Get() : nullptr) picture->color = Color{1, 1, 1, 1};
}

void BossItemsWrapper::Reflect(TypeBuilder& t) {
    t.Field("_bossItem", &BossItemsWrapper::_bossItem);
    t.Field("_playerData", &BossItemsWrapper::_playerData);
}

KW_COMPONENT(BossItemsWrapper)

}  // namespace kw

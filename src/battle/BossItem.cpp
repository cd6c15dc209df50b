/*
 * Marks a boss's item as reached by changing its picture and check mark.
 */
#include "battle/BossItem.h"

#include "host/core/GameObject.h"
#include "host/ui/Image.h"

namespace kw {

void BossItem::Check(int value) {
    if (Image* picture = avatar.Get()) picture->color = Color{1, 1, 1, 1};
    // A value of 0 or less leaves the mark as it was.
    if (value > 0) {
        if (GameObject* mark = checker.Get()) mark->SetActive(true);
    }
}

void BossItem::Reflect(TypeBuilder& t) {
    t.Field("avatar", &BossItem::avatar);
    t.Field("checker", &BossItem::checker);
    t.Method("Check", &BossItem::Check);
}

KW_COMPONENT(BossItem)

}  // namespace kw

#pragma once
// One level of the level table: how many waves it sends, which group template each wave
// copies, whether a boss comes with the last wave, and the level's reward amounts. Plain
// designer data: the wave director reads it and nothing runs on it. A level designer puts
// one Quest on an object per level and lists those objects, in level order, in the wave
// director's `_quest`.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Quest : public Component {
public:
    // Number of waves; wave i (0-based) copies WaveTemplates[i].
    int Wave = 0;
    // 1 or more: a boss comes with the last wave.
    int Boss = 0;
    // Kept with the level; the battle does not use it.
    int TapKillEnemy = 0;
    // The level's money reward, as the reward window shows it.
    int money = 0;
    // The level's gem reward; the battle does not use it.
    int gem = 0;
    // One group template per wave, each a group of enemies on child objects.
    std::vector<Ref<GameObject>> WaveTemplates;
    // Kept with the level; the battle does not use it.
    std::vector<Ref<GameObject>> GeneralsTemplate;
    // The boss template, needed when Boss is 1 or more.
    Ref<GameObject> BossTemplate;

    // Every wave has a template to copy, and a boss level has its boss.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

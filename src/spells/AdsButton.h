#pragma once
// The two advert bonuses of the battle screen: the speed bonus (index 0) runs the whole game
// at double speed, the money bonus (index 1) triples the money of every enemy kill. Each runs
// for its designer-set time on game seconds, with its mark and countdown bar shown meanwhile;
// a new grant while one runs starts its full time again.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class GameObject;
class Image;

class AdsButton : public Component {
public:
    // Bonus indices, as the reward dispatcher passes them.
    static constexpr int kSpeedBonus = 0;
    static constexpr int kMoneyBonus = 1;
    // The game speed and the kill-money factor while a bonus runs.
    static constexpr float kSpeedScale = 2;
    static constexpr int kMoneyFactor = 3;

    // The game speed while no pause is on: 1, or 2 during the speed bonus.
    static float TimeScaleValue;
    // The factor on an enemy's kill money: 1, or 3 during the money bonus.
    static int MoneyBonusX;

    // Designer: per bonus, its duration in game seconds.
    std::vector<float> generalSpellTimers;
    // Designer: per bonus, its on-screen mark, shown while it runs.
    std::vector<Ref<GameObject>> spellObjects;
    // Designer: per bonus, its countdown bar (the part of the time left).
    std::vector<Ref<Image>> timerProgess;
    // Per bonus, the game seconds left.
    std::vector<float> _timer;
    // The speed bonus runs.
    bool _isTimeBonus = false;
    // The money bonus runs.
    bool _isMoneyBonus = false;

    // Starts bonus `id` with its full time (the reward of an advert).
    void UseAdsSpell(int id);

    void Awake() override;
    void Update() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    // One frame of bonus `id`'s countdown; ends the bonus once its time is out.
    void UseingBonus(int id);
    // Clears bonus `id`'s value and flag.
    void EndBonus(int id);
};

}  // namespace kw

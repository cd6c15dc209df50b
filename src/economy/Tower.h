#pragma once
// One tower slot beside the lane. Empty, it shows its marker; built, it shows the body of
// its type and runs its effect: the heal tower revives one fallen promoted warrior of a
// random line every 6 seconds, the money tower pays 20 every 5 seconds while the base
// stands, and the attack tower's body carries its own attack.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Animator;
class SoundSource;
class Wallet;
class WarriorsCoreUpgrade;

class Tower : public Component {
public:
    // Tower types, the index of towerSpells and of the build buttons.
    static constexpr int kHeal = 0;
    static constexpr int kAttack = 1;
    static constexpr int kMoney = 2;
    static constexpr int kTypes = 3;
    // Seconds between heals and between payments, and the payment.
    static constexpr float kHealInterval = 6.0f;
    static constexpr float kMoneyInterval = 5.0f;
    static constexpr float kMoneyPayment = 20.0f;

    // Tower type: 0 heal, 1 attack, 2 money.
    int activatorId = 0;
    // Designer: the marker shown while the slot is empty.
    Ref<GameObject> pickUpParticle;
    // Designer: the money tower's coin animation (trigger "in").
    Ref<Animator> _coinAddAnim;
    // Designer: one body per tower type; only the built type's body is shown.
    std::vector<Ref<GameObject>> towerSpells;
    // Every line controller of the scene, found at start.
    std::vector<Ref<WarriorsCoreUpgrade>> _warriorCoreUpgrades;
    // Found at start.
    Ref<Wallet> _wallet;
    // A tower stands on the slot.
    bool isActive = false;
    // Seconds to the next heal or payment; kept across builds, so a fresh slot acts at once.
    float timer = 0;
    // The slot's build sound, found on the parent object at start.
    Ref<SoundSource> _audioSource;

    // Builds type `id` here (called by the tower builder only).
    void ActivateTower(int id);
    // Clears the slot (called by the tower builder only).
    void DeleteTower();

    void Start() override;
    void Update() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    void Heal();
    void Pay();
};

}  // namespace kw

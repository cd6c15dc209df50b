#pragma once
// The player's seven spells: a stock of charges per spell, kept only for the scene. A cast
// takes a charge when there is one, otherwise buys one with money and casts it at once; a
// watched advert or the spell wheel adds a free charge and casts it. The mine and the poison
// bring out a marker that the player drags onto the field; the others act at once.

#include <array>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace kw {

class Animator;
class GameObject;
class ParticleEffect;
class Wallet;
class WarriorsCoreUpgrade;

class SpellsWrapper : public Component {
public:
    // Spell ids: the index into the stock, the same for the buttons, the rewards and the
    // wheel. Ids 3 and 5 have a slot and no spell.
    static constexpr int kHeal = 0;
    static constexpr int kMine = 1;
    static constexpr int kMeteor = 2;
    static constexpr int kBomber = 4;
    static constexpr int kStun = 6;
    static constexpr int kPoison = 7;
    static constexpr int kIce = 8;
    static constexpr int kSlots = 9;
    // The meteor shower's length, restarted by every cast; game seconds.
    static constexpr float kMeteorSeconds = 15;
    // The stun turrets and the ice stay this long after the cast that started them.
    static constexpr float kStunSeconds = 25;
    static constexpr float kIceSeconds = 25;
    // The price a free charge's cast is given; never charged, as the charge is in stock.
    static constexpr int kFreePrice = 10000;

    // Charges per spell id; nine slots.
    std::vector<int> spellQty = std::vector<int>(kSlots, 0);
    // Designer: where the bomber is spawned.
    Ref<GameObject> spawnPoint;
    // Designer: the ice spell's effect; its object may wait switched off, a cast switches it on.
    Ref<ParticleEffect> _iceParticles;
    // Designer: the mine marker that the player drags.
    Ref<GameObject> mineActivator;
    // Designer: the meteor shower; inactive while none runs.
    Ref<GameObject> meteorActivator;
    // Designer: the bomber, spawned per cast.
    Ref<GameObject> bomberWrapper;
    // Designer: the stun turrets, shown and hidden by the triggers "show" and "hide"; the
    // object itself is switched on and off with them.
    Ref<Animator> stunWrapper;
    // Designer: the poison marker that the player drags.
    Ref<GameObject> poisonActivator;
    // Game seconds left of the running meteor shower.
    float _timerMeteor = 0;
    // A meteor shower runs.
    bool _meteorActive = false;
    // A mine marker is out and waits to be dropped; its spell cannot be cast meanwhile.
    bool isActiveMine = false;
    // A poison marker is out and waits to be dropped.
    bool isActivePoison = false;

    // The stock of spell `id` (0 for an id outside the stock).
    int GetSpellQtyId(int id) const;
    // One free charge of `spellId`, cast at once (the spell wheel; an advert's reward).
    void AdsSpells(int spellId);
    // Casts one charge, or buys one at `price` when the stock is empty.
    void UseHeal(int price);
    void UseMine(int price);
    void UseMeteor(int price);
    void UseBomber(int price);
    void UseStun(int price);
    void UseIce(int price);
    void UsePoison(int price);

    void Start() override;
    void Update() override;
    static void Reflect(TypeBuilder& t);

private:
    // Adds one charge (saturating).
    void AddSpellQty(int spellId);
    // Buys one charge at `price` and casts it; nothing when the money is short.
    void BuySpell(int price, int spellId);
    // The cast operation of `spellId` (nothing for an id without a spell).
    void Cast(int spellId, int price);
    // Takes a charge when there is one; otherwise buys (and so casts) one and says false.
    bool TakeCharge(int spellId, int price);
    // Brings a marker to its home spot and shows it.
    void ShowMarker(GameObject* marker, Vec3 home);
    // The timed ends of the stun turrets and the ice.
    Routine StunHide();
    Routine IceHide();

    Ref<Wallet> _wallet;
    // Every warrior line's controller, in lookup order; the heal restores the first two.
    std::vector<Ref<WarriorsCoreUpgrade>> _warriorsCoreUpgrade;
    // The markers' home spots: 0 the mine's, 1 the poison's.
    std::array<Vec3, 2> _fieldPosition{};
};

}  // namespace kw

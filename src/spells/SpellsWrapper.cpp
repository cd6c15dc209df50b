/*
 * Keeps the stock of charges and runs each spell from cast to end. A Use method first asks
 * TakeCharge; with stock it goes on to the effect, without stock TakeCharge hands over to
 * BuySpell, which adds a charge and comes back through Cast into the same Use method. That inner
 * call does the casting, and the outer one stops on the false it gets. The meteor is ended by
 * Update, the stun and the ice by routines that wait, and the mine and poison only raise a flag
 * here.
 */
#include "spells/SpellsWrapper.h"

#include <limits>

#include "economy/Wallet.h"
#include "economy/WarriorsCoreUpgrade.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/ParticleEffect.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"

namespace kw {
namespace {

// Guards the indexing of the stock: 0 to 8 pass, including 3 and 5, which have a slot but no
// spell.
bool HasSlot(int id) {
    return id >= 0 && id < SpellsWrapper::kSlots;
}

}  // namespace

void SpellsWrapper::Start() {
    _wallet = FindObjectOfType<Wallet>();
    // Emptied first, so that a repeated Start does not list the same lines twice.
    _warriorsCoreUpgrade.clear();
    for (WarriorsCoreUpgrade* line : FindObjectsOfType<WarriorsCoreUpgrade>()) {
        _warriorsCoreUpgrade.emplace_back(line);
    }
    // The home spots are read before any cast shows a marker; later the marker's own position can
    // no longer serve, as dragging moves it.
    if (GameObject* m = mineActivator.Get()) _fieldPosition[0] = m->transform.Position();
    if (GameObject* p = poisonActivator.Get()) _fieldPosition[1] = p->transform.Position();
}

void SpellsWrapper::Update() {
    if (!_meteorActive) return;
    // The shower ends on the frame after the time runs out: with 0.1 s left and a 0.25 s frame the
    // timer drops to -0.15 and this frame returns, then the next one sets it to 0 and switches the
    // shower off.
    if (_timerMeteor > 0) {
        _timerMeteor -= Time::DeltaTime();
        return;
    }
    _timerMeteor = 0;
    if (GameObject* shower = meteorActivator.Get()) shower->SetActive(false);
    _meteorActive = false;
}

int SpellsWrapper::GetSpellQtyId(int id) const {
    return HasSlot(id) ? spellQty[static_cast<size_t>(id)] : 0;
}

void SpellsWrapper::AddSpellQty(int spellId) {
    if (!HasSlot(spellId)) return;
    int& qty = spellQty[static_cast<size_t>(spellId)];
    // At the largest int the charge is dropped, since a signed overflow would be undefined
    // behaviour.
    if (qty < std::numeric_limits<int>::max()) ++qty;
}

// Reached from TakeCharge with an empty stock. With 50 money and a price of 30, the stock goes 0
// to 1, the cast brings it back to 0, and the wallet is then given the change -30.
void SpellsWrapper::BuySpell(int price, int spellId) {
    Wallet* wallet = _wallet.Get();
    if (!wallet) {
        log::Warning("SpellsWrapper: no Wallet in the scene, no spell can be bought");
        return;
    }
    // Money equal to the price is enough; a shortfall ends the press without a log line or a
    // charge.
    if (wallet->GetMoney() < price) return;
    AddSpellQty(spellId);
    if (TraceWriter* t = Trace()) t->Event("spellBought", {{"spell", spellId}, {"price", price}});
    // The cast takes the charge just bought; the money goes after it, so that the price
    // tags, which refresh on every money change, read the stock the cast left (never a
    // "Free" for a charge that is already spent).
    Cast(spellId, price);
    wallet->SetMoney(-static_cast<float>(price));
}

// The charge is added before the cast, so TakeCharge finds stock and does not reach the purchase.
// If a mine or poison marker is already out, the cast is turned away and the charge stays for
// later.
void SpellsWrapper::AdsSpells(int spellId) {
    AddSpellQty(spellId);
    Cast(spellId, kFreePrice);
}

// Both callers add a charge first, which is what ends the recursion: the Use method called here
// finds at least one in stock and does not buy again.
void SpellsWrapper::Cast(int spellId, int price) {
    switch (spellId) {
        case kHeal:
            UseHeal(price);
            break;
        case kMine:
            UseMine(price);
            break;
        case kMeteor:
            UseMeteor(price);
            break;
        case kBomber:
            UseBomber(price);
            break;
        case kStun:
            UseStun(price);
            break;
        case kPoison:
            UsePoison(price);
            break;
        case kIce:
            UseIce(price);
            break;
        default:
            break;  // a slot without a spell keeps its charge
    }
}

// False tells the caller to stop at once, whether the purchase failed or has already cast the
// spell; carrying on would run the effect a second time or for nothing. The index is not checked
// here, so callers must pass a valid id.
bool SpellsWrapper::TakeCharge(int spellId, int price) {
    int& qty = spellQty[static_cast<size_t>(spellId)];
    if (qty <= 0) {
        BuySpell(price, spellId);
        return false;
    }
    --qty;
    if (TraceWriter* t = Trace()) t->Event("spellCast", {{"spell", spellId}});
    return true;
}

void SpellsWrapper::ShowMarker(GameObject* marker, Vec3 home) {
    // Moved before it is switched on, so that it does not appear where it was last left.
    marker->transform.SetPosition(home);
    marker->SetActive(true);
}

void SpellsWrapper::UseHeal(int price) {
    if (!TakeCharge(kHeal, price)) return;
    if (_warriorsCoreUpgrade.size() < 2) {
        log::Warning("SpellsWrapper: the heal needs two warrior lines in the scene");
    }
    // The charge is already spent here, so with a single line in the scene that one is still
    // healed.
    for (size_t i = 0; i < 2 && i < _warriorsCoreUpgrade.size(); ++i) {
        if (WarriorsCoreUpgrade* line = _warriorsCoreUpgrade[i].Get()) line->CheckWarriors(1);
    }
}

void SpellsWrapper::UseMine(int price) {
    if (isActiveMine) return;
    if (!TakeCharge(kMine, price)) return;
    GameObject* marker = mineActivator.Get();
    if (!marker) throw MissingReference("mineActivator");
    ShowMarker(marker, _fieldPosition[0]);
    // Raised only after the charge is taken: a bought cast re-enters UseMine, and a flag set
    // earlier would turn that inner call away and leave the charge unused. UsePoison keeps the
    // same order.
    isActiveMine = true;
}

void SpellsWrapper::UseMeteor(int price) {
    if (!TakeCharge(kMeteor, price)) return;
    GameObject* shower = meteorActivator.Get();
    if (!shower) throw MissingReference("meteorActivator");
    shower->SetActive(true);
    _meteorActive = true;
    // Set, not added to: a cast with 6 s left gives 15 s, not 21.
    _timerMeteor = kMeteorSeconds;
}

void SpellsWrapper::UseBomber(int price) {
    if (!TakeCharge(kBomber, price)) return;
    GameObject* bomber = bomberWrapper.Get();
    GameObject* spawn = spawnPoint.Get();
    if (!bomber) throw MissingReference("bomberWrapper");
    if (!spawn) throw MissingReference("spawnPoint");
    // No flag or timer holds this spell back, so several bombers can be out at once.
    Instantiate(*bomber, spawn->transform.Position(), Quat());
}

void SpellsWrapper::UseStun(int price) {
    if (!TakeCharge(kStun, price)) return;
    Animator* turrets = stunWrapper.Get();
    if (!turrets) throw MissingReference("stunWrapper");
    turrets->SetTrigger("show");
    // No animation moves the turrets onto the field: the object itself is shown.
    turrets->gameObject().SetActive(true);
    StartRoutine(StunHide());
}

Routine SpellsWrapper::StunHide() {
    co_await Wait(kStunSeconds);
    // Fetched again after the wait, because the object may have been destroyed in those 25
    // seconds.
    if (Animator* turrets = stunWrapper.Get()) {
        turrets->SetTrigger("hide");
        turrets->gameObject().SetActive(false);
    }
}

void SpellsWrapper::UsePoison(int price) {
    if (isActivePoison) return;
    if (!TakeCharge(kPoison, price)) return;
    GameObject* marker = poisonActivator.Get();
    if (!marker) throw MissingReference("poisonActivator");
    ShowMarker(marker, _fieldPosition[1]);
    isActivePoison = true;
}

void SpellsWrapper::UseIce(int price) {
    if (!TakeCharge(kIce, price)) return;
    ParticleEffect* ice = _iceParticles.Get();
    if (!ice) throw MissingReference("_iceParticles");
    // The ice waits switched off, so that it touches nothing before its first cast.
    ice->gameObject().SetActive(true);
    ice->Play();
    StartRoutine(IceHide());
}

Routine SpellsWrapper::IceHide() {
    co_await Wait(kIceSeconds);
    // Only the effect is stopped; unlike the stun turrets, the object is left switched on.
    if (ParticleEffect* ice = _iceParticles.Get()) ice->Stop();
}

// Each member is registered under a string, so renaming it in C++ does not change the registered
// name.
void SpellsWrapper::Reflect(TypeBuilder& t) {
    t.Field("spellQty", &SpellsWrapper::spellQty);
    t.Field("spawnPoint", &SpellsWrapper::spawnPoint);
    t.Field("_iceParticles", &SpellsWrapper::_iceParticles);
    t.Field("mineActivator", &SpellsWrapper::mineActivator);
    t.Field("meteorActivator", &SpellsWrapper::meteorActivator);
    t.Field("bomberWrapper", &SpellsWrapper::bomberWrapper);
    t.Field("stunWrapper", &SpellsWrapper::stunWrapper);
    t.Field("poisonActivator", &SpellsWrapper::poisonActivator);
    t.Field("_timerMeteor", &SpellsWrapper::_timerMeteor);
    t.Field("_meteorActive", &SpellsWrapper::_meteorActive);
    t.Field("isActiveMine", &SpellsWrapper::isActiveMine);
    t.Field("isActivePoison", &SpellsWrapper::isActivePoison);
    t.Method("AdsSpells", &SpellsWrapper::AdsSpells);
    t.Method("UseHeal", &SpellsWrapper::UseHeal);
    t.Method("UseMine", &SpellsWrapper::UseMine);
    t.Method("UseMeteor", &SpellsWrapper::UseMeteor);
    t.Method("UseBomber", &SpellsWrapper::UseBomber);
    t.Method("UseStun", &SpellsWrapper::UseStun);
    t.Method("UseIce", &SpellsWrapper::UseIce);
    t.Method("UsePoison", &SpellsWrapper::UsePoison);
}

KW_COMPONENT(SpellsWrapper)

}  // namespace kw

/*
 * Reads a saved level at Awake and lets AdsUpdateWarriors raise it in memory only; the two empty
 * methods stay registered so that they can be bound by name.
 */
#include "economy/Line_1.h"

#include "battle/WarriorAttack_1.h"
#include "economy/Wallet.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/platform/Prefs.h"

namespace kw {

void Line_1::Awake() {
    level = Prefs::GetInt(Prefs::Key("Level_Line", id));
}

void Line_1::Start() {
    _wallet = FindObjectOfType<Wallet>();
}

void Line_1::AdsUpdateWarriors() {
    // The level stops at the largest int, since one more would be signed overflow, which is
    // undefined in C++.
    if (level < 2147483647) ++level;
}

void Line_1::Upgrade() {}

void Line_1::HealLine() {}

void Line_1::Reflect(TypeBuilder& t) {
    t.Field("id", &Line_1::id);
    t.Field("level", &Line_1::level);
    t.Field("_warriors", &Line_1::_warriors);
    t.Field("_audioSource", &Line_1::_audioSource);
    t.Field("_wallet", &Line_1::_wallet);
    t.Method("AdsUpdateWarriors", &Line_1::AdsUpdateWarriors);
    t.Method("Upgrade", &Line_1::Upgrade);
    t.Method("HealLine", &Line_1::HealLine);
}

KW_COMPONENT(Line_1)

}  // namespace kw

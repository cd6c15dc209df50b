/*
 * Turns a press into a sound, a cast and a refresh of the price tag, chosen by the button's spell
 * id. Awake links the tag back to this button, so that the tag can ask CheckQty for the stock. The
 * spell caster and the sound player are looked up again whenever their references are empty.
 */
#include "spells/spellButton.h"

#include "economy/ButtonInfo.h"
#include "flow/AudioManager.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "spells/SpellsWrapper.h"

namespace kw {

void spellButton::Awake() {
    _buttonInfo = gameObject().GetComponent<ButtonInfo>();
    _audioManager = FindObjectOfType<AudioManager>();
    _spellWrapper = FindObjectOfType<SpellsWrapper>();
    if (ButtonInfo* info = _buttonInfo.Get()) {
        info->_spellButton = this;
    } else {
        log::Warning(log::Cat("spellButton on ", gameObject().Path(),
                              ": no ButtonInfo on its object, the spell has no price"));
    }
}

SpellsWrapper* spellButton::Spells() {
    if (!_spellWrapper.Get()) _spellWrapper = FindObjectOfType<SpellsWrapper>();
    return _spellWrapper.Get();
}

void spellButton::PlaySound(int sfx) {
    if (!_audioManager.Get()) _audioManager = FindObjectOfType<AudioManager>();
    if (AudioManager* audio = _audioManager.Get()) audio->SFXPlay(sfx);
}

int spellButton::CheckQty() {
    SpellsWrapper* spells = Spells();
    // With no SpellsWrapper in the scene the stock counts as empty.
    return spells ? spells->GetSpellQtyId(id) : 0;
}

void spellButton::SpellButtonActive() {
    ButtonInfo* info = _buttonInfo.Get();
    SpellsWrapper* spells = Spells();
    if (!info || !spells) {
        log::Warning(log::Cat("spellButton on ", gameObject().Path(),
                              info ? ": no SpellsWrapper in the scene" : ": no ButtonInfo"));
        return;
    }
    const int price = info->price;
    // The Use methods return nothing, so the sound starts before it is known whether the cast goes
    // through.
    switch (id) {
        case SpellsWrapper::kHeal:
            PlaySound(kHealSound);
            spells->UseHeal(price);
            break;
        case SpellsWrapper::kMine:
            // The mine and the poison play no sound here, as their cast only brings out a marker
            // to drag.
            info->AdsButtonChecker(false);
            spells->UseMine(price);
            break;
        case SpellsWrapper::kMeteor:
            PlaySound(kMeteorSound);
            spells->UseMeteor(price);
            break;
        case SpellsWrapper::kBomber:
            PlaySound(kBomberSound);
            spells->UseBomber(price);
            break;
        case SpellsWrapper::kStun:
            PlaySound(kStunSound);
            spells->UseStun(price);
            break;
        case SpellsWrapper::kPoison:
            info->AdsButtonChecker(false);
            spells->UsePoison(price);
            break;
        case SpellsWrapper::kIce:
            PlaySound(kIceSound);
            spells->UseIce(price);
            break;
        default:
            break;  // an id without a spell only refreshes the button
    }
    // Must follow the cast to show the stock it left: with one charge before the press, CheckQty
    // now gives 0. It also runs when nothing was cast, such as a mine press while its marker is
    // out.
    info->CheckStatus();
}

void spellButton::Reflect(TypeBuilder& t) {
    t.Field("id", &spellButton::id);
    t.Method("SpellButtonActive", &spellButton::SpellButtonActive);
}

KW_COMPONENT(spellButton)

}  // namespace kw

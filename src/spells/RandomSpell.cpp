/*
 * Runs a prize wheel that is spun by enough kills, by a free spin or by an advert, all of them
 * through RandomSpellProgess, which sets isActive and starts ActivatorSpell. While isActive holds,
 * Update keeps redrawing _randomSpell; when the spin's time is up the routine clears the flag and
 * casts the entry drawn last. Advert spins that arrive meanwhile are counted in _pendingSpins, and
 * the routine starts them one at a time. CheckContent vets the lists that the spin indexes.
 */
#include "spells/RandomSpell.h"

#include <algorithm>
#include <limits>

#include "host/core/GameObject.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/TraceWriter.h"
#include "host/ui/Image.h"
#include "services/vidoeScenes.h"
#include "spells/SpellsWrapper.h"

namespace kw {
namespace {

// The ids have gaps, so a plain range check from 0 to 8 would let 3 and 5 through.
bool IsSpell(int id) {
    switch (id) {
        case SpellsWrapper::kHeal:
        case SpellsWrapper::kMine:
        case SpellsWrapper::kMeteor:
        case SpellsWrapper::kBomber:
        case SpellsWrapper::kStun:
        case SpellsWrapper::kPoison:
        case SpellsWrapper::kIce:
            return true;
        default:
            return false;
    }
}

void AddOne(int& counter) {
    // Stops at the largest int, since going past it would be signed overflow.
    if (counter < std::numeric_limits<int>::max()) ++counter;
}

}  // namespace

void RandomSpell::Start() {
    spellsWrapper = FindObjectOfType<SpellsWrapper>();
}

void RandomSpell::RandomSpellProgess() {
    // This also keeps a second ActivatorSpell from starting during a spin.
    if (isActive) return;
    AddOne(progressCounter);
    if (progressCounter >= kKillsPerSpin) {
        isActive = true;
        if (TraceWriter* t = Trace()) t->Event("wheelSpin", {});
        StartRoutine(ActivatorSpell());
    }
    // Past 250 (a counter set by hand) the bar simply reads full.
    if (Image* bar = progress.Get()) {
        // The cast keeps the fraction: 125 kills fill the bar to 0.5, where integer division would
        // give 0.
        bar->SetFillAmount(static_cast<float>(progressCounter) / kKillsPerSpin);
    }
}

void RandomSpell::Update() {
    if (!isActive) return;
    // The timer is put back to 0 at every new entry, so a spin shows a new one each frame.
    if (_spinTimer <= kSpinImageSeconds) {
        _randomSpell = Random::Range(0, static_cast<int>(spellID.size()));
        _spinTimer = 0;
        SpinImage(_randomSpell);
    } else {
        // Reached when the timer was set above 0.3 from outside; it then counts down before the
        // pictures start to change.
        _spinTimer -= Time::DeltaTime();
    }
}

Routine RandomSpell::ActivatorSpell() {
    co_await Wait(kSpinSeconds);
    // Zeroed together with the flag; left at 250, the very next kill would spin the wheel again.
    progressCounter = 0;
    // Cleared at the stop and not after the showing, so kills count again and a new spin may begin
    // while the won entry is still shown.
    isActive = false;
    SpinImage(_randomSpell);
    if (_randomSpell < 0 || static_cast<size_t>(_randomSpell) >= spellID.size()) {
        log::Warning(log::Cat("RandomSpell on ", gameObject().Path(), ": entry ", _randomSpell,
                              " is not on the wheel of ", spellID.size(), ", nothing is won"));
    } else if (SpellsWrapper* spells = spellsWrapper.Get()) {
        const int spell = spellID[static_cast<size_t>(_randomSpell)];
        if (TraceWriter* t = Trace())
            t->Event("wheelWon", {{"entry", _randomSpell}, {"spell", spell}});
        spells->AdsSpells(spell);
    } else {
        log::Warning("RandomSpell: no SpellsWrapper in the scene, the won spell is not cast");
    }
    co_await Wait(kShowSeconds);
    // A spin that began while the won entry showed brings the wheel to rest itself.
    if (isActive) co_return;
    if (_pendingSpins > 0) {
        --_pendingSpins;
        // Starts a new routine that ends the same way, so with two spins waiting this one starts
        // the first and that one's end starts the second.
        SpinNow();
        co_return;
    }
    SpinImage(kRestImage);
}

void RandomSpell::SpinImage(int _id) {
    // All pictures go dark first, so an id outside the list leaves none shown.
    for (const Ref<GameObject>& picture : spellImages) {
        if (GameObject* o = picture.Get()) o->SetActive(false);
    }
    if (_id < 0 || static_cast<size_t>(_id) >= spellImages.size()) return;
    if (GameObject* shown = spellImages[static_cast<size_t>(_id)].Get()) shown->SetActive(true);
}

void RandomSpell::SpinNow() {
    // Kills gathered so far are given up: from 120 the counter jumps to 250, the call below makes
    // it 251, and the spin's end zeroes it. Callers check isActive first, because during a spin
    // that call returns without starting another.
    progressCounter = kKillsPerSpin;
    RandomSpellProgess();
}

void RandomSpell::CheckAdsImage() {
    if (GameObject* mark = adsImage.Get()) mark->SetActive(Prefs::HasKey(kFreeSpinKey));
}

void RandomSpell::OpenPopup() {
    CheckAdsImage();
    if (Animator* popup = randomSpellPopup.Get()) {
        popup->SetTrigger("show");
        // The engine plays no window animations, so the popup's object is what shows it.
        popup->gameObject().SetActive(true);
    }
}

void RandomSpell::ClosePopup() {
    if (Animator* popup = randomSpellPopup.Get()) {
        popup->SetTrigger("hide");
        popup->gameObject().SetActive(false);
    }
}

void RandomSpell::AdsUseRandomSpell() {
    // A second spin cannot start while the wheel spins: the press is refused before the
    // free spin or an advert is spent on it.
    if (isActive) return;
    if (Prefs::HasKey(kFreeSpinKey)) {
        // The advert's reward calls AdsUpdateSpell.
        if (vidoeScenes* ads = vidoeScenes::Instance.Get()) {
            ads->ShowRewardedAd(kRewardId);
        } else {
            log::Warning("RandomSpell: no vidoeScenes in the scene, no wheel advert");
        }
        // The popup stays open here; AdsUpdateSpell closes it when the reward arrives.
        return;
    }
    ClosePopup();
    SpinNow();
    Prefs::SetInt(kFreeSpinKey, 1);
}

void RandomSpell::AdsUpdateSpell() {
    ClosePopup();
    if (isActive) {
        // The advert was watched: its spin follows once the running one has come to rest.
        AddOne(_pendingSpins);
        return;
    }
    SpinNow();
}

std::optional<ContentProblem> RandomSpell::CheckContent() const {
    if (spellID.empty()) return ContentProblem{"spellID", "the wheel has no entries"};
    for (size_t i = 0; i < spellID.size(); ++i) {
        if (!IsSpell(spellID[i])) {
            return ContentProblem{"spellID", log::Cat("entry ", i, ": ", spellID[i],
                                                      " is no spell id (0, 1, 2, 4, 6, 7 or 8)")};
        }
    }
    // Seven entries need 8 pictures, because index 7 must exist for the wheel at rest; ten entries
    // need 10.
    const size_t needed = std::max<size_t>(kRestImage + 1, spellID.size());
    if (spellImages.size() < needed) {
        return ContentProblem{"spellImages",
                              log::Cat(spellImages.size(), " pictures; the wheel needs ", needed,
                                       ": one per entry and entry ", kRestImage, " at rest")};
    }
    for (size_t i = 0; i < spellImages.size(); ++i) {
        if (!spellImages[i]) {
            return ContentProblem{"spellImages", log::Cat("picture ", i, " is not set")};
        }
    }
    return std::nullopt;
}

void RandomSpell::Reflect(TypeBuilder& t) {
    t.Field("randomSpellPopup", &RandomSpell::randomSpellPopup);
    t.Field("adsImage", &RandomSpell::adsImage);
    t.Field("progress", &RandomSpell::progress);
    t.Field("spellImages", &RandomSpell::spellImages);
    t.Field("spellID", &RandomSpell::spellID);
    t.Field("progressCounter", &RandomSpell::progressCounter);
    t.Field("isActive", &RandomSpell::isActive);
    t.Field("_randomSpell", &RandomSpell::_randomSpell);
    t.Field("_spinTimer", &RandomSpell::_spinTimer);
    t.Field("_pendingSpins", &RandomSpell::_pendingSpins);
    t.Field("spellsWrapper", &RandomSpell::spellsWrapper);
    t.Method("RandomSpellProgess", &RandomSpell::RandomSpellProgess);
    t.Method("OpenPopup", &RandomSpell::OpenPopup);
    t.Method("ClosePopup", &RandomSpell::ClosePopup);
    t.Method("AdsUseRandomSpell", &RandomSpell::AdsUseRandomSpell);
    t.Method("AdsUpdateSpell", &RandomSpell::AdsUpdateSpell);
}

KW_COMPONENT(RandomSpell)

}  // namespace kw

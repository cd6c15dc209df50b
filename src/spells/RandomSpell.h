#pragma once
// The spell wheel: every enemy killed fills its bar, and the 250th kill spins it by itself.
// For three seconds the wheel shows a new entry every frame; it stops on the last one shown,
// casts that spell from a free charge, shows it for three more seconds and comes to rest.
// The player can also spin at once from the wheel's popup: the first such spin of an install
// is free, every later one costs an advert (the advert mark on the spin button says so).
// A spin asked for while the wheel spins is refused at the press, so neither the free spin
// nor an advert is spent on it; an advert's spin that arrives while the wheel spins (the
// advert was asked for before the spin began) waits and spins once the wheel is at rest.

#include <string_view>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Animator;
class GameObject;
class Image;
class SpellsWrapper;

class RandomSpell : public Component {
public:
    // Kills that spin the wheel.
    static constexpr int kKillsPerSpin = 250;
    // Game seconds of a spin, and of showing the won entry afterwards.
    static constexpr float kSpinSeconds = 3;
    static constexpr float kShowSeconds = 3;
    // While the picture timer is at or below this, each frame of a spin shows a new entry.
    static constexpr float kSpinImageSeconds = 0.3f;
    // The entry of spellImages that shows the wheel at rest.
    static constexpr int kRestImage = 7;
    // The reward id of the wheel's advert.
    static constexpr int kRewardId = 33;
    // Saved once the free spin has been used (int 1; only its presence is read).
    static constexpr std::string_view kFreeSpinKey = "freeRandomSpell";

    // Designer: the popup (triggers "show" and "hide"; its object is shown and hidden with
    // them).
    Ref<Animator> randomSpellPopup;
    // Designer: the advert mark on the popup's spin button.
    Ref<GameObject> adsImage;
    // Designer: the kill-progress bar, shown by its fill.
    Ref<Image> progress;
    // Designer: the wheel's pictures, one active at a time: one per entry, and entry 7 the
    // wheel at rest.
    std::vector<Ref<GameObject>> spellImages;
    // Designer: the wheel's entries as spell ids; its length is the wheel's size.
    std::vector<int> spellID;
    // Kills counted toward the next spin.
    int progressCounter = 0;
    // The wheel spins; kills do not count meanwhile.
    bool isActive = false;
    // The entry shown last (an index into spellID and spellImages).
    int _randomSpell = 0;
    // The spin's picture timer.
    float _spinTimer = 0;
    // Advert spins that arrived during a spin and wait for the wheel to come to rest.
    int _pendingSpins = 0;
    // The spells that a won entry casts (looked up at start).
    Ref<SpellsWrapper> spellsWrapper;

    // Counts one kill; the 250th (or any count from 250 on) spins the wheel.
    void RandomSpellProgess();
    // The wheel button: shows the popup, with the advert mark once the free spin is used.
    void OpenPopup();
    // The popup's close button.
    void ClosePopup();
    // The popup's spin button: the free spin at once, or, once it is used, the advert.
    void AdsUseRandomSpell();
    // The advert's reward: closes the popup and spins at once (or after the running spin).
    void AdsUpdateSpell();

    void Start() override;
    void Update() override;
    // The entries are spell ids, and there is a picture for each and for the wheel at rest.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    // Shows the advert mark exactly when the free spin has been used.
    void CheckAdsImage();
    // Shows picture `_id` alone.
    void SpinImage(int _id);
    // Fills the counter and counts the kill that starts the spin.
    void SpinNow();
    // The end of a spin: the grant, the won entry shown, then the rest (or a waiting spin).
    Routine ActivatorSpell();
};

}  // namespace kw

#pragma once
// Rampage: for a number of seconds the promoted warriors of one line fight with their base
// health and attack times a factor. Each further rampage of a line in the same scene takes
// the next, larger factor, up to the fifth. Bought with money or granted by an advert; the
// duration ("timerRampage", 10 s at first) grows with its research and is loaded once, on
// first need.

#include <cstdint>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class AudioManager;
class ButtonInfo;
class GameObject;
class Image;
class Label;
class Wallet;
class WarriorsCoreUpgrade;

class Rampage : public Component {
public:
    // Duration when the saved game has none.
    static constexpr float kDefaultDuration = 10;
    // Seconds added by one duration research step.
    static constexpr float kDurationStep = 0.5f;
    // Paid rampage of line 0 and of line 1.
    static constexpr int32_t kPriceLine0 = 800;
    static constexpr int32_t kPriceLine1 = 950;
    // Factor tiers 0..kLastTier.
    static constexpr int kLastTier = 4;
    // The rampage sound effect.
    static constexpr int kSound = 8;

    // Designer: shows the duration ("10.0s").
    Ref<Label> timerRampageDisplayText;
    // Designer: per line, the next tier ("X2").
    std::vector<Ref<Label>> multiplierDisplayText;
    // Designer: the line controllers, indexed by line id.
    std::vector<Ref<WarriorsCoreUpgrade>> _warriorsLine;
    // Designer: per line, the price taken first by RampageButtonLine.
    std::vector<int> price;
    // Duration of a rampage in seconds.
    float timerRampage = kDefaultDuration;
    // Designer: the factor of each tier, 0 to 4.
    std::vector<float> _cycle;
    // Designer: per line, the remaining fraction of the running rampage.
    std::vector<Ref<Image>> progress;
    // Designer: per line, the running-rampage display.
    std::vector<Ref<GameObject>> _activeUITimer;
    // Per line, the tier of the next rampage.
    std::vector<int> _multiplier{0, 0};
    // Per line, the remaining seconds.
    std::vector<float> _timer{0, 0};
    bool _isActive1 = false;
    bool _isActive2 = false;
    // Found on first need.
    Ref<Wallet> _wallet;
    Ref<AudioManager> _audioManager;
    // Designer, optional: per line, the price tag of the paid rampage button; held blocked
    // while the line has no promoted warrior for a rampage to reach.
    std::vector<Ref<ButtonInfo>> buttonInfo;
    // Designer, optional: per line, a note on that button's block image that says why it
    // is blocked when the line has no promoted warrior (empty otherwise).
    std::vector<Ref<Label>> lockNoteText;

    // The note on a rampage button while its line has no promoted warrior.
    static constexpr const char* kNoWarriorNote = "Upgrade the line first";

    // The paid rampage of line `id` (800 for line 0, 950 for line 1); refused before any
    // charge while the line has no promoted warrior.
    void UseRampage(int id);
    // The free rampage of line `id` (the rampage advert rewards).
    void AdsRampage(int id);
    // The other purchase entry: price[id] and then the paid rampage, only if both are affordable.
    void RampageButtonLine(int id);
    // One duration research step: 0.5 s more.
    void Upgrade();
    // Price of the paid rampage of line `id`.
    static int32_t PriceOf(int id);

    void Start() override;
    void Update() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    void EnsureLoaded();
    Wallet* FindWallet();
    bool ValidLine(int id, const char* what) const;
    // A paid rampage of line `id` would reach a warrior.
    bool Reaches(int id) const;
    // Reaches, else one log line that nothing is bought (the paid entries refuse then).
    bool ReachesOrSays(int id) const;
    // Blocks or frees each line's rampage button by whether a rampage would reach anyone.
    void RefreshButtons();
    void Activate(int id);
    void RunPhase(int id);
    void Stop(int id);
    void RefreshDurationLabel();
    bool loaded_ = false;
};

}  // namespace kw

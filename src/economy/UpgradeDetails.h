#pragma once
// One timed research: each level is started for money (or for free by an advert), counts
// down in game time while the scene runs and by the time away between scenes, may be
// rushed with gems or an advert, and on completion raises the effect of the component
// that ActiveElemeny carries (idle income, money per kill, rampage duration, boost damage,
// tap damage or the catapult value).
// Past the last row of its tables a research is at its top level: the level and price
// labels read "Max", the start button stays blocked, and starts and rushes do nothing. The saved
// keys are loaded once, on first need (creation or the first operation), after the time away has
// been computed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class ButtonInfo;
class GameObject;
class Image;
class Label;
class SoundSource;
class Wallet;
class WindowsUI;

class UpgradeDetails : public Component {
public:
    // Money for starting level L is kPriceStep x (L + 1); the Price row only feeds the label.
    static constexpr int64_t kPriceStep = 250;
    // Seconds an advert rush takes off (five hours).
    static constexpr float kAdsRushSeconds = 18000;
    // Seconds left after a gem rush.
    static constexpr float kGemRushSeconds = 0.1f;
    // The level and price labels of a research at its top level.
    static constexpr const char* kMaxText = "Max";

    // Research id (designer's); suffix of the saved keys Level, _isprocess and timer.
    int Id = 0;
    // Duration in seconds of each level's research, by Level.
    std::vector<float> TimeResearch;
    // Money price shown for each level (label only).
    std::vector<int> Price;
    // Gem price of rushing each level.
    std::vector<int> gemPrice;
    // Completed levels, from 0.
    int Level = 0;
    // View 0 (idle) and view 1 (research running).
    std::vector<Ref<GameObject>> activeObjects;
    // Shows the Price row of the level.
    Ref<Label> priceDisplayText;
    // Shows the gemPrice row of the level.
    Ref<Label> gemPriceDisplayText;
    // Shows Level + 1; optional.
    Ref<Label> LevelDisplayText;
    // The remaining time while running (h:mm:ss).
    Ref<Label> timerDisplayText;
    // Fill = elapsed / duration while running.
    Ref<Image> researchProgressDisplay;
    // Carries the effect component that a completed level raises.
    Ref<GameObject> ActiveElemeny;
    // The upgrade windows' click, taken from the WindowsUI object.
    Ref<SoundSource> _clickAudios;
    // Found when created: the owner of the click.
    Ref<WindowsUI> _windowsUI;
    // Found when created: pays the starts and the gem rushes.
    Ref<Wallet> _wallet;
    // The start button's price tag, optional: kept at the start price, so that its block
    // image covers the button while the wallet cannot pay.
    Ref<ButtonInfo> startPriceTag;
    // Remaining seconds of the running level.
    float timer = 0;
    // Elapsed seconds of the running level (for the progress image).
    float tempTimer = 0;
    // 1 while a level is being researched, 0 otherwise.
    int _isprocess = 0;

    // The start button: starts the next level for kPriceStep x (Level + 1) money.
    void Upgrade();
    // Starts the next level without charge (also the free-research advert rewards).
    void UseUpgrade();
    // The gem rush button: for the level's gem price the level completes within 0.1 s.
    void GemUpgradeProcess();
    // The advert rush: five hours off the running level (the rush advert rewards).
    void AdsUpgradeProcess();
    // Writes the remaining time under "timer" + Id.
    void SaveTimer();

    // The money the next start costs, saturated at the int range.
    int32_t GetCurrentPrice() const;
    // Level is past the last row: no further start.
    bool IsMaxed() const;
    // "h:mm:ss" of a remaining time (hours without leading zeros); below 0 reads 0:00:00.
    static std::string TimerText(float seconds);

    void Awake() override { EnsureLoaded(); }
    void Update() override;
    // TimeResearch needs a row, Price and gemPrice one per row of it, activeObjects 2 views.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    void EnsureLoaded();
    // The table row for the current level: Level clamped to the rows there are.
    size_t Row() const;
    void Complete();
    void LevelStep();
    void ShowView(bool running);
    void RefreshLabels();
    void PlayClick();
    bool loaded_ = false;
};

}  // namespace kw

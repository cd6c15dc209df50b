#pragma once
// The level of one warrior line, bought with money or granted by an advert. Each level gives
// every enabled warrior of the line the next row of the line's stat table and promotes one
// group of its warriors in turn (groups 1-5 on a fresh line, then 0-5 in every later cycle).
// The line is also the entry point for healing its warriors and for rampage. Saved under
// "currentLevel", "counter" and "cycleCounter" + id; loaded once, on first need.

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class AddWarriors;
class ButtonInfo;
class GameObject;
class Image;
class Label;
class SoundSource;
class Wallet;
class WarriorAttack_1;
class WindowsUI;
class warriorLevel;

class WarriorsCoreUpgrade : public Component {
public:
    // Line price per level: 100 x (level + 1).
    static constexpr int64_t kPriceStep = 100;
    // Groups 0..kLastGroup are promoted in turn.
    static constexpr int kLastGroup = 5;

    // Designer: the line, 0 or 1; key suffix and recruit counter.
    int id = 0;
    // Designer: advert overlay, shown instead of the price while the money is short.
    Ref<GameObject> adsBlockImage;
    // Designer: the price display, shown while the level is affordable.
    Ref<GameObject> priceWrapper;
    // Designer: both show the current price.
    std::vector<Ref<Label>> priceDisplayText;
    // Designer: "Level " and the line level + 1.
    Ref<Label> levelDisplayText;
    // Designer: the line's price button; its price follows the line price.
    Ref<ButtonInfo> _buttonInfo;
    // Designer: view 0 (normal) and view 1 (in progress) of the line button.
    std::vector<Ref<GameObject>> progressObjects;
    // Line level, from 0.
    int currentLevel = 0;
    // The group that the next level promotes.
    int counter = 1;
    // Loaded from the saved game if present; nothing reads it.
    int counterWarriorEnable = 1;
    // Completed cycles of group promotions.
    int cycleCounter = 0;
    // Designer: the stat table, one row per level; past its end the last row holds.
    std::vector<Ref<warriorLevel>> _warriorLevel;
    // Designer: the line's warriors, in promotion and healing order.
    std::vector<Ref<WarriorAttack_1>> _warriors;
    // Designer: button face sprites, [0] affordable, [1] too expensive.
    std::vector<std::string> buttonSprite;
    // Designer: the upgrade button's image.
    Ref<Image> button;
    // Selects the progress view; loaded at start.
    int _isprocess = 0;
    // Number of warriors, taken at start.
    int _warriorLenght = 0;
    // Designer: the click sound.
    Ref<SoundSource> _clickAudios;
    // Found on first need.
    Ref<Wallet> _wallet;
    Ref<WindowsUI> _windowsUI;
    Ref<AddWarriors> _addWarriors;

    // The line's upgrade button: buys one level, or opens shop window 0 when short of money.
    void Upgrade();
    // One level without charge (after a purchase, and the free-level advert rewards).
    void UseUpgrade();
    // Refreshes the price labels, the level label and the price button.
    void UpdateText();
    // Pushes the current row to every enabled warrior: type 1 revives, 0 ends rampage.
    void CheckWarriors(int type);
    // Revives the first fallen promoted warrior, if `check` (the heal tower).
    void HealSingleWarrior(bool check);
    // Starts rampage with factor `cycle` on the promoted warriors.
    void UseRampage(float cycle);
    // Whether UseRampage would reach anyone: the line has a promoted warrior.
    bool HasPromotedWarrior() const;
    // Ends rampage: living enabled warriors get the current row back.
    void StopRampage();

    // Price of the next level, saturating at the int range.
    int32_t GetCurrentPrice();
    // The stat row of the current level (the last row past the table, row 0 below it).
    const warriorLevel* CurrentRow() const;

    void Awake() override;
    void Start() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    void EnsureLoaded();
    Wallet* FindWallet();
    void RefreshButtonFace();
    void PlayClick();
    bool loaded_ = false;
    bool subscribed_ = false;
};

}  // namespace kw

#pragma once
// The idle-income building: pays its income per minute of game time into the wallet, and
// once per run of the application offers the earnings of the time away in a window, to be
// collected as they are or doubled by an advert. Its income level ("earnLevel" + 1) grows
// with the idle-income research and is loaded once, on first need (creation or the first
// research step, whichever comes first).

#include <cstdint>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class GameObject;
class Image;
class Label;
class Wallet;

class EarnBuild : public Component {
public:
    // Seconds of a paying minute.
    static constexpr float kMinute = 60;
    // Earnings of a time away of kFlatHours hours or more, whatever the level.
    static constexpr int32_t kFlatEarn = 1000;
    static constexpr double kFlatHours = 8;

    // Set at the first start of the building in a run; the offline window opens at most
    // once per run.
    static bool _inGame;

    // Income per minute, on the building.
    Ref<Label> _earnDisplayText;
    // Income per minute, in the upgrade window.
    Ref<Label> _earnDisplayTextWindow;
    // The offline earnings, in the window.
    Ref<Label> _earnOfflineDisplayText;
    // Fill of the current minute.
    Ref<Image> _progress;
    // The offline-earnings window.
    Ref<GameObject> EarnWindow;
    // Income per minute: 1 + the number of income upgrades.
    int level = 1;
    // Seconds elapsed in the current minute.
    float timer = 0;
    // Found at start.
    Ref<Wallet> _wallet;
    // Earnings waiting in the window; 0 whenever it is closed.
    int OfflineEarn = 0;

    // One income level more (the idle-income research step).
    void Upgrade();
    // The collect button: pays OfflineEarn, then closes.
    void CloseWindow();
    // The double-collect advert reward: pays 2 x OfflineEarn, then closes.
    void AdsCollectX2();
    // Closes the window without paying; the earnings are lost.
    void Close();

    // The offline earnings of a time away (seconds) at an income level (no window rules).
    static int32_t OfflineEarnings(double awaySeconds, int level);

    void Awake() override { EnsureLoaded(); }
    void Start() override;
    void Update() override;
    static void Reflect(TypeBuilder& t);

private:
    void EnsureLoaded();
    void RefreshIncomeLabels();
    void Pay(double amount);
    bool loaded_ = false;
};

}  // namespace kw

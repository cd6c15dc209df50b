#pragma once
// The gold chest of the battle field: once a game has started a chest shows up after 10 s
// and then again and again after 50 to 119 whole seconds, at one of the designer's spots,
// whether or not the last one was taken. Tapping a chest opens a window that offers its
// gold; the gold is paid only by the chest advert's reward, and closing the window
// forfeits it.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Animator;
class Label;
class ParticleEffect;
class Wallet;

class RandomChest : public Component {
public:
    // Seconds to the first chest of a game.
    static constexpr float kFirstChestSeconds = 10;
    // Later chests come this many whole seconds apart, at random (upper end included).
    static constexpr int kNextChestMin = 50;
    static constexpr int kNextChestMax = 119;
    // The chest's gold is drawn from this range (ends included).
    static constexpr int kGoldMin = 800;
    static constexpr int kGoldMax = 2499;
    // Turn of a new chest about the vertical axis, in degrees, so that it faces the camera.
    static constexpr float kChestYaw = -180;
    // The reward id of the chest advert.
    static constexpr int kRewardId = 32;

    // Designer: the chest template (carries a ChestPickUp on itself or a child).
    Ref<GameObject> chest;
    // Designer: the spots where a chest can appear.
    std::vector<Ref<GameObject>> chestPoints;
    // Designer: the burst played where a chest is opened.
    Ref<ParticleEffect> particleGold;
    // Designer: the chest window's amount label.
    Ref<Label> _displayMoneyText;
    // Designer: the chest window (triggers "show" and "hide"; its object is shown and hidden
    // with them).
    Ref<Animator> ChestWindowUI;
    // Seconds to the next chest of a chain.
    float _timer = kFirstChestSeconds;
    // The gold the window offers and the chest advert pays; drawn anew after each payment,
    // so two chests opened without an advert between them offer the same amount. Drawn when
    // first needed, so a game that sees no chest draws no number for it.
    int RandomChestOfGold = 0;

    // Starts another chain of chests, its first one _timer seconds from now (also a game
    // start). Every call adds a chain.
    void StartChestTimer();
    // A chest was tapped: the window shows the amount and opens.
    void OpenChestWindow();
    // The window's close button.
    void Close();
    // The window's advert button: asks for the chest advert, then closes the window.
    void AdsGetGold();
    // The chest advert's reward (id 32): pays the amount the window showed, then draws the
    // next one.
    void AdsChestGoldReward();

    void Start() override;
    static void Reflect(TypeBuilder& t);

private:
    // Brings a chest every so often, the first after `_timerChest` seconds; never ends.
    Routine InstantChest(float _timerChest);
    // Writes the amount into the window.
    void UpdateText();
    // Draws RandomChestOfGold.
    void DrawGold();

    Ref<Wallet> _wallet;
    // RandomChestOfGold holds a drawn amount.
    bool _goldDrawn = false;
};

}  // namespace kw

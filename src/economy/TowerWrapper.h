#pragma once
// The tower builder of the four slots beside the lane: a slot's button opens a panel above
// it, the build panel (heal, attack, money) for a free slot or the remove panel for a built
// one. Building charges the build button's price; removing gives nothing back. Nothing
// here is saved: every scene starts with four free slots.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class ButtonInfo;
class Tower;
class Wallet;

class TowerWrapper : public Component {
public:
    // Number of slots.
    static constexpr int kSlots = 4;
    // Canvas units the panel sits above its slot button.
    static constexpr float kPanelRaise = 45.0f;
    // Game seconds after opening before a touch outside may close the panels.
    static constexpr float kCloseDelay = 0.15f;

    // The selected slot.
    int towerId = 0;
    // Per slot: 0 free, 1 built.
    std::vector<int> towersBusy{0, 0, 0, 0};
    // Designer: the slot buttons, indexed by slot.
    std::vector<Ref<GameObject>> _buttons;
    // Designer: [0] the build panel (free slot), [1] the remove panel (built slot).
    std::vector<Ref<GameObject>> _mainTowerButtonsWrapper;
    // Designer: the tower of each slot.
    std::vector<Ref<Tower>> towers;
    // Designer: the build buttons by tower type; their price is the tower's price.
    std::vector<Ref<ButtonInfo>> _towerButtonInfo;
    // Designer, optional: per slot, the on-screen marker of a free slot; hidden while a
    // tower stands there, so it never covers the tower.
    std::vector<Ref<GameObject>> slotMarkers;
    // The panels may be closed by a touch outside them.
    bool isActive = false;
    // Found at start.
    Ref<Wallet> _wallet;

    // The slot button: opens the build or the remove panel for slot `id`.
    void ActivateTowerButtonsWrapper(int id);
    // A build button: buys tower type `id` for the selected slot if the money is enough.
    void ActivateTower(int id);
    // Builds tower type `id` on the selected slot free of charge (purchase, free-tower rewards).
    void UseTower(int id);
    // The remove button: clears the selected slot, no refund.
    void DeleteTower();
    // Hides both panels.
    void DisactivateTowerButtonsWrapper();

    void Start() override;
    void Update() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    void ShowSlotMarker(bool shown);
    Tower* SelectedTower();
    Routine AllowClose();
    RoutineId allowClose_;
};

}  // namespace kw

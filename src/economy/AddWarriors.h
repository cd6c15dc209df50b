#pragma once
// The recruitment panel of the two warrior lines: a line's button opens a small panel at
// the button with the line's actions and an advert button that stays available until the
// line has received five units in this scene. Every line level grant counts one unit.
// Nothing here is saved: every scene starts with zero units per line.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace kw {

class Button;
class Wallet;
class WarriorsCoreUpgrade;

class AddWarriors : public Component {
public:
    // Units per line after which the advert button of its panel is off.
    static constexpr int kMaxUnits = 5;
    // Game seconds after opening before a touch outside may close the panel.
    static constexpr float kCloseDelay = 0.15f;

    // The line whose panel is open or was opened last.
    int _lineId = 0;
    // Designer: the line buttons, indexed by line id; the panel opens on them.
    std::vector<Ref<GameObject>> _buttons;
    // Designer: the line panel.
    Ref<GameObject> _mainWarriorButtonsWrapper;
    // Designer: the line controllers; kept for the designer, not used here.
    std::vector<Ref<WarriorsCoreUpgrade>> warriors;
    // Designer: the advert button of the panel.
    Ref<Button> adsButton;
    // Units added to each line in this scene.
    std::vector<int> lineCounter{0, 0};
    // The panel may be closed by a touch outside it.
    bool isActive = false;
    // Found at start.
    Ref<Wallet> _wallet;

    // One unit more for line `lineID` (every line level grant), up to five.
    void AddUnit(int lineID);
    // The line button: opens the line panel at line `id`.
    void ActivateWarriorButtonsWrapper(int id);
    // The add-warrior advert reward: reads the selected line's counter and grants nothing yet.
    void AdsAddRecruit();
    // Hides the panel (a touch outside, a close button).
    void DisactivateWarriorButtonsWrapper();
    // Units of line `lineID` so far; 0 for a line id without a counter.
    int UnitCount(int lineID) const;

    // Where an object shows on the canvas: a widget's pivot, else the main camera's view of
    // its position; false when neither can say (the tower panel places itself the same way).
    static bool CanvasPointOf(const GameObject& object, Vec2& point);
    // Puts a panel's pivot on a canvas point, whatever widget it sits under.
    static void MovePanelTo(GameObject& panel, Vec2 point);

    void Start() override;
    void Update() override;
    static void Reflect(TypeBuilder& t);

private:
    // The advert button is on only while the selected line has fewer than five units.
    void RefreshAdsButton();
    Routine AllowClose();
    RoutineId allowClose_;
};

}  // namespace kw

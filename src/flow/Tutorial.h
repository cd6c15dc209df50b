#pragma once
// The first-run tutorial of the battle screen: eight steps in which a pointing hand glides
// to the step's element and every button but the step's (and a few always allowed) is
// locked. The step's own button moves it on (a TutorialStep on that button); the first
// mine's drop or the skip button ends it and stores "TutorialUI", the mark of a finished
// tutorial. A store without that mark runs the tutorial; one with it never sees it again.

#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace kw {

class Button;
class Widget;

class Tutorial : public Component {
public:
    // Steps that point at an element (0 to 6); step 7 hides the hand, 8 and on do nothing.
    static constexpr int kPointedSteps = 7;
    static constexpr int kLastStep = 8;
    // Fraction of the remaining way the hand glides per second of frame time.
    static constexpr float kGlideRate = 5;

    // Set once no tutorial runs (or it has ended); nothing clears it for the rest of the run.
    static bool isTutorial;

    // The current step, 0 to 8.
    int _counter = 0;
    // Designer: the skip button, shown from step 1 on, hidden when the tutorial is off.
    Ref<GameObject> _skipButton;
    // Designer: the pointing hand (an object with a widget), hidden when the tutorial is off.
    Ref<GameObject> pointerImage;
    // Designer: the element each step points at, by step (0 to 6).
    std::vector<Ref<Widget>> tutorialObjects;
    // Designer: the two description panels, shown during steps 4-5 and 6.
    std::vector<Ref<GameObject>> Descriptions;
    // Where the hand is heading, on the canvas.
    Vec3 _newPosition;
    // Designer: the buttons the tutorial allows: entry N during step N (0 to 6), entries from
    // 7 on in every step.
    std::vector<Ref<Button>> _needButtons;
    // Every button of the scene, also on inactive objects, collected when the tutorial starts.
    std::vector<Ref<Button>> _buttons;
    // The number of entries of _buttons; 0 until they are collected.
    int buttonLenght = 0;

    // A step's button: moves on to step `value` when it is the next one; any other value
    // re-applies the current step.
    void NextTutorial(int value);
    // The skip button: ends the tutorial and starts play, unless it was finished before.
    void SkipTutorial();
    // Ends the tutorial: every collected button works again and the description panels
    // close (also the first mine's drop).
    void ActiveButtons();

    void Awake() override;
    void Update() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    // Locks every collected button, then unlocks the always-allowed ones and the step's.
    void CheckButtons();
    // Applies the current step: the hand, the panels, the skip button, then the locks.
    void CheckPointer();
    // The hand heads for the step's element + offset, turned `rotation` degrees about the
    // screen's normal.
    void SetTransformPointer(Vec3 offset, float rotation);
    // Shows or hides one of the description panels.
    void ShowDescription(size_t index, bool shown);
};

}  // namespace kw

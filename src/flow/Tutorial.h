#pragma once
// The tutorial of the battle screen and the mark of a finished one: the saved key
// "TutorialUI". At creation the game marks the tutorial finished and then takes the
// tutorial-off way, so a fresh install starts play at the play button.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Tutorial : public Component {
public:
    // Set once no tutorial runs (or it has ended); nothing clears it for the rest of the run.
    static bool isTutorial;

    // The skip button, hidden when the tutorial is off.
    Ref<GameObject> _skipButton;
    // The pointing hand, hidden when the tutorial is off.
    Ref<GameObject> pointerImage;

    // A tutorial button leads to step `value`.
    void NextTutorial(int value);
    // The skip button.
    void SkipTutorial();
    // Ends the tutorial: every button works again (also the first mine's drop).
    void ActiveButtons();

    void Awake() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

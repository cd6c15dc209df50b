#include "flow/Tutorial.h"

#include "host/core/GameObject.h"
#include "host/platform/Prefs.h"

namespace kw {

bool Tutorial::isTutorial = false;
KW_STATIC(Tutorial, isTutorial)

void Tutorial::Awake() {
    // The mark goes in before the test, so every creation finds the tutorial finished.
    Prefs::SetInt("TutorialUI", 1);
    if (Prefs::HasKey("TutorialUI")) {
        isTutorial = true;
        if (GameObject* hand = pointerImage.Get()) hand->SetActive(false);
        if (GameObject* skip = _skipButton.Get()) skip->SetActive(false);
    }
    // Otherwise the tutorial would run here: collect every button, lock them and point at
    // step 0 (the steps come with the tutorial's walk-through).
}

void Tutorial::NextTutorial(int) {}

void Tutorial::SkipTutorial() {}

void Tutorial::ActiveButtons() {
    isTutorial = true;
    if (GameObject* skip = _skipButton.Get()) skip->SetActive(false);
}

void Tutorial::Reflect(TypeBuilder& t) {
    t.Field("_skipButton", &Tutorial::_skipButton);
    t.Field("pointerImage", &Tutorial::pointerImage);
    t.Method("NextTutorial", &Tutorial::NextTutorial);
    t.Method("SkipTutorial", &Tutorial::SkipTutorial);
    t.Method("ActiveButtons", &Tutorial::ActiveButtons);
}

KW_COMPONENT(Tutorial)

}  // namespace kw

/*
 * Connects a button press to the tutorial: Awake adds a listener to the object's Button, a press
 * runs Pressed, and that hands `step` to Tutorial::NextTutorial. OnDestroy takes the listener off
 * again, using the button and listener id that Awake kept.
 */
#include "flow/TutorialStep.h"

#include "flow/Tutorial.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/ui/Button.h"

namespace kw {

void TutorialStep::Awake() {
    Button* button = GetComponent<Button>();
    if (!button) {
        log::Warning(log::Cat("TutorialStep on ", gameObject().Path(),
                              ": no Button on the object, the step is never pressed"));
        return;
    }
    _button = button;
    // The listener captures a Ref instead of a bare `this`, so each press looks the component up
    // and does nothing when there is none.
    Ref<TutorialStep> self(this);
    _listener = button->onClick.AddListener([self](int) {
        if (TutorialStep* s = self.Get()) s->Pressed();
    });
}

void TutorialStep::OnDestroy() {
    // If Awake found no Button, _button was never set and there is nothing to remove.
    if (Button* button = _button.Get()) button->onClick.RemoveListener(_listener);
}

void TutorialStep::Pressed() {
    // Found at the first press and then kept; a search that finds nothing is repeated at the next
    // press.
    if (!tutorial) tutorial = FindObjectOfType<Tutorial>();
    if (Tutorial* t = tutorial.Get()) {
        t->NextTutorial(step);
    } else {
        log::Warning(
            log::Cat("TutorialStep on ", gameObject().Path(), ": no Tutorial in the scene"));
    }
}

std::optional<ContentProblem> TutorialStep::CheckContent() const {
    if (!GetComponent<Button>()) return ContentProblem{"step", "needs a Button on its object"};
    return std::nullopt;
}

void TutorialStep::Reflect(TypeBuilder& t) {
    t.Field("step", &TutorialStep::step);
    t.Field("tutorial", &TutorialStep::tutorial);
}

KW_COMPONENT(TutorialStep)

}  // namespace kw

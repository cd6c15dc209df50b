#pragma once
// Marks a button as one of the tutorial's steps: a press of the button (after its own bound
// method) tells the tutorial to move on to `step`. A button keeps its one binding for what
// it does in the game; this is how the same press also leads the tutorial on.
//     {"type": "TutorialStep", "step": 1}
// on the object of the button. A locked button calls nothing, so only the step's own
// button (or an always-allowed one) can move the tutorial.

#include "host/core/Component.h"
#include "host/core/DataEvent.h"
#include "host/core/Ref.h"

namespace kw {

class Button;
class Tutorial;

class TutorialStep : public Component {
public:
    // Designer: the step a press of this button leads to.
    int step = 0;
    // Designer, optional: the tutorial to tell; left out, the scene's one is found.
    Ref<Tutorial> tutorial;

    void Awake() override;
    void OnDestroy() override;
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    void Pressed();

    Ref<Button> _button;
    DataEvent::ListenerId _listener = 0;
};

}  // namespace kw

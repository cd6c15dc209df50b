/*
 * Leads the player through the steps counted by _counter. Awake either switches the tutorial off,
 * when the finished mark is stored, or collects the scene's buttons and applies the current step.
 * NextTutorial advances the counter and CheckPointer applies it: hand target, panels, and last the
 * button locks through CheckButtons. Update only glides the hand towards _newPosition.
 * ActiveButtons sets the static isTutorial flag, after which Update, CheckPointer and NextTutorial
 * return at once; SkipTutorial also turns play on and stores the mark.
 */
#include "flow/Tutorial.h"

#include <algorithm>

#include "flow/MenuUI.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/TraceWriter.h"
#include "host/ui/Button.h"
#include "host/ui/Widget.h"

namespace kw {

bool Tutorial::isTutorial = false;
KW_STATIC(Tutorial, isTutorial)

namespace {

constexpr const char* kFinishedKey = "TutorialUI";

// Where a widget's pivot sits on the canvas.
Vec2 CanvasPivot(const Widget& w) {
    // The position counts from the parent's centre, so adding that centre makes widgets under
    // different parents comparable: x = 10 under a parent centred at 200 gives 210.
    Vec2 at{w.anchoredPosition.x, w.anchoredPosition.y};
    if (const Widget* parent = w.ParentWidget()) at = at + parent->Rect().Center();
    return at;
}

// The widget that places the hand, or null.
Widget* HandWidget(const Ref<GameObject>& hand) {
    GameObject* o = hand.Get();
    return o ? o->GetComponent<Widget>() : nullptr;
}

void SetActiveIfSet(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.Get()) g->SetActive(active);
}

}  // namespace

void Tutorial::Awake() {
    if (Prefs::HasKey(kFinishedKey)) {
        // Finished in an earlier game: no tutorial, and never again.
        isTutorial = true;
        SetActiveIfSet(pointerImage, false);
        SetActiveIfSet(_skipButton, false);
        return;
    }
    // A tutorial that runs again in the same process (after every save was deleted) is not
    // over, whatever an earlier one left in the flag.
    isTutorial = false;
    _buttons.clear();
    for (const auto& root : World::Current().roots()) {
        // Inactive objects are included, because a window opened during the tutorial would
        // otherwise bring in buttons that were never locked.
        for (Button* b : root->GetComponentsInChildren<Button>(true)) _buttons.emplace_back(b);
    }
    buttonLenght = static_cast<int>(_buttons.size());
    if (!HandWidget(pointerImage)) {
        log::Warning("Tutorial: pointerImage is not set or has no widget, no hand points the way");
    }
    // The list must be filled by now; with an empty one nothing would be locked.
    CheckButtons();
    CheckPointer();
    if (TraceWriter* t = Trace()) t->Event("tutorial", {{"step", _counter}});
}

void Tutorial::Update() {
    if (isTutorial) return;
    Widget* hand = HandWidget(pointerImage);
    if (!hand) return;
    const Vec2 at = CanvasPivot(*hand);
    // A frame of 0.02 s gives 0.02 * 5 = 0.1, so a hand at x = 100 heading for 300 moves to 120,
    // then to 138. The clamp keeps a frame longer than 0.2 s from overshooting the target.
    const float f = std::clamp(Time::DeltaTime() * kGlideRate, 0.0f, 1.0f);
    const Vec2 next{at.x + (_newPosition.x - at.x) * f, at.y + (_newPosition.y - at.y) * f};
    // The step is worked out on the canvas but anchoredPosition counts from the parent; adding
    // only the difference cancels the parent's offset.
    hand->anchoredPosition.x += next.x - at.x;
    hand->anchoredPosition.y += next.y - at.y;
}

void Tutorial::CheckButtons() {
    // Locking comes first: the allowed buttons are normally in this list as well and would be
    // locked again if the order were reversed.
    for (const Ref<Button>& b : _buttons) {
        if (Button* button = b.Get()) button->interactable = false;
    }
    for (size_t i = kPointedSteps; i < _needButtons.size(); ++i) {
        if (Button* button = _needButtons[i].Get()) button->interactable = true;
    }
    // The sign is tested before the cast, which would turn a negative counter into a huge index.
    // From step 7 on no step button is unlocked, only the always-allowed ones.
    if (_counter >= 0 && _counter < kPointedSteps &&
        static_cast<size_t>(_counter) < _needButtons.size()) {
        if (Button* button = _needButtons[static_cast<size_t>(_counter)].Get()) {
            button->interactable = true;
        }
    }
}

void Tutorial::CheckPointer() {
    if (isTutorial) return;
    switch (_counter) {
        case 0:
            SetTransformPointer({35, -45, 0}, 0);
            break;
        case 1:
            SetTransformPointer({20, -100, 0}, 0);
            SetActiveIfSet(_skipButton, true);
            break;
        case 2:
            SetTransformPointer({50, -80, 0}, 0);
            break;
        case 3:
            SetTransformPointer({60, -60, 0}, 0);
            break;
        case 4:
            // Panel 0 stays open through step 5, which does not touch the panels, until step 6
            // swaps it for panel 1.
            ShowDescription(0, true);
            SetTransformPointer({-50, 90, 0}, -180);
            break;
        case 5:
            SetTransformPointer({0, -90, 0}, 0);
            break;
        case 6:
            ShowDescription(0, false);
            ShowDescription(1, true);
            SetTransformPointer({-50, 90, 0}, -180);
            break;
        case 7:
            // The hand goes away but the tutorial is not over: isTutorial stays false and the
            // locks hold until ActiveButtons runs.
            SetActiveIfSet(pointerImage, false);
            ShowDescription(1, false);
            break;
        default:
            break;
    }
    // Runs for every step, also when the counter did not move, so applying the same step again
    // restores its locks.
    CheckButtons();
}

void Tutorial::SetTransformPointer(Vec3 offset, float rotation) {
    // The cast is sound because CheckPointer calls this for steps 0 to 6 only.
    const size_t step = static_cast<size_t>(_counter);
    Widget* target = step < tutorialObjects.size() ? tutorialObjects[step].Get() : nullptr;
    if (!target) {
        log::Warning(log::Cat("Tutorial: step ", _counter,
                              " has no element to point at, the hand stays where it heads"));
    } else {
        const Vec2 at = CanvasPivot(*target);
        // Update glides x and y only; z is just carried along from the offset.
        _newPosition = {at.x + offset.x, at.y + offset.y, offset.z};
    }
    // The turn takes effect at once while the position glides, and it is applied even when the
    // step has no target.
    if (GameObject* hand = pointerImage.Get()) {
        hand->transform.localRotation = Quat::AngleAxis(rotation, {0, 0, 1});
    }
}

void Tutorial::ShowDescription(size_t index, bool shown) {
    if (index < Descriptions.size()) SetActiveIfSet(Descriptions[index], shown);
}

void Tutorial::NextTutorial(int value) {
    if (isTutorial || _counter >= kLastStep) return;
    // Only the direct successor counts: at step 3 a value of 4 advances, while 3 or 5 leaves the
    // counter alone. A second press or an always-allowed button therefore cannot jump over a step.
    if (value == _counter + 1) _counter = value;
    CheckPointer();
    if (TraceWriter* t = Trace()) t->Event("tutorial", {{"step", _counter}});
}

void Tutorial::SkipTutorial() {
    // Tests the stored mark rather than isTutorial, so the skip still works in a run where the
    // flag is set but no mark was stored.
    if (Prefs::HasKey(kFinishedKey)) return;
    ActiveButtons();
    SetActiveIfSet(pointerImage, false);
    // MenuUI::StartGame leaves play off as long as the mark is missing, so it has to be turned on
    // here.
    MenuUI::IsGame = true;
    Prefs::SetInt(kFinishedKey, 1);
}

void Tutorial::ActiveButtons() {
    // Leaves the hand, IsGame and the stored mark alone; SkipTutorial deals with those itself.
    isTutorial = true;
    SetActiveIfSet(_skipButton, false);
    // A panel still open (a skip during steps 4 to 6) would stay over the battle for good.
    for (size_t i = 0; i < Descriptions.size(); ++i) ShowDescription(i, false);
    for (const Ref<Button>& b : _buttons) {
        if (Button* button = b.Get()) button->interactable = true;
    }
    if (TraceWriter* t = Trace()) t->Event("tutorial", {{"step", _counter}, {"ended", true}});
}

std::optional<ContentProblem> Tutorial::CheckContent() const {
    // Only the sizes are checked here and below. Entries that are not set pass and are handled at
    // run time, for a target with a warning and a hand that keeps its heading.
    if (tutorialObjects.size() < static_cast<size_t>(kPointedSteps)) {
        return ContentProblem{"tutorialObjects",
                              log::Cat("needs an element for each of the steps 0 to 6, got ",
                                       tutorialObjects.size())};
    }
    if (_needButtons.size() < static_cast<size_t>(kPointedSteps)) {
        return ContentProblem{
            "_needButtons",
            log::Cat("needs a button for each of the steps 0 to 6, got ", _needButtons.size())};
    }
    if (Descriptions.size() < 2) {
        return ContentProblem{
            "Descriptions", log::Cat("needs the 2 description panels, got ", Descriptions.size())};
    }
    return std::nullopt;
}

void Tutorial::Reflect(TypeBuilder& t) {
    t.Field("_counter", &Tutorial::_counter);
    t.Field("_skipButton", &Tutorial::_skipButton);
    t.Field("pointerImage", &Tutorial::pointerImage);
    t.Field("tutorialObjects", &Tutorial::tutorialObjects);
    t.Field("Descriptions", &Tutorial::Descriptions);
    t.Field("_newPosition", &Tutorial::_newPosition);
    t.Field("_needButtons", &Tutorial::_needButtons);
    t.Field("_buttons", &Tutorial::_buttons);
    t.Field("buttonLenght", &Tutorial::buttonLenght);
    t.Method("NextTutorial", &Tutorial::NextTutorial);
    t.Method("SkipTutorial", &Tutorial::SkipTutorial);
    t.Method("ActiveButtons", &Tutorial::ActiveButtons);
}

KW_COMPONENT(Tutorial)

}  // namespace kw

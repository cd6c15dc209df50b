// The first-run tutorial on a small screen built in code: seven step buttons, two always
// allowed ones, two others (one on a hidden panel), the hand, the skip button and the two
// description panels. The step table, the locks of each step, a step button pressed out
// of order, the hand's glide, the skip with and without the finished mark, and the end
// that unlocks every collected button.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/MenuUI.h"
#include "flow/Tutorial.h"
#include "flow/TutorialStep.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/platform/Prefs.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "support/TempStore.h"

namespace kw {
namespace {

// Counts the presses its button's binding makes.
class TutorialTestProbe : public Component {
public:
    int presses = 0;
    void Press() { ++presses; }
    static void Reflect(TypeBuilder& t) { t.Method("Press", &TutorialTestProbe::Press); }
};
KW_COMPONENT(TutorialTestProbe)

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() { Time::SetTimeScale(1); }
    ~TutorialTest() override {
        Tutorial::isTutorial = false;
        MenuUI::IsGame = false;
    }

    // Where step k's element sits on the canvas.
    static Vec2 ElementAt(int k) { return {100.0f + 100 * k, 300.0f + 150 * k}; }

    Button* AddButton(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<Image>()->anchoredPosition = {at.x, at.y, 0};
        auto* b = o->AddComponent<Button>();
        b->anchoredPosition = {at.x, at.y, 0};
        b->target = &probe_->gameObject();
        b->component = "TutorialTestProbe";
        b->method = "Press";
        return b;
    }

    // Builds the screen and wakes it, as a scene load does.
    void Build() {
        World::AwakeBatch batch(world_);
        probe_ = GameObject::Create("Probe")->AddComponent<TutorialTestProbe>();
        GameObject* t = GameObject::Create("Tutorial");
        tutorial_ = t->AddComponent<Tutorial>();
        GameObject* canvas = GameObject::Create("Canvas");
        for (int k = 0; k < Tutorial::kPointedSteps; ++k) {
            Button* b = AddButton("Step" + std::to_string(k), ElementAt(k), canvas);
            b->gameObject().AddComponent<TutorialStep>()->step = k + 1;
            steps_.push_back(b);
            tutorial_->tutorialObjects.emplace_back(b->gameObject().GetComponent<Image>());
            tutorial_->_needButtons.emplace_back(b);
        }
        skip_ = AddButton("Skip", {960, 1760}, canvas);
        skip_->gameObject().SetActive(false);
        skip_->target = t;
        skip_->component = "Tutorial";
        skip_->method = "SkipTutorial";
        chestClose_ = AddButton("ChestClose", {540, 900}, canvas);
        tutorial_->_needButtons.emplace_back(skip_);
        tutorial_->_needButtons.emplace_back(chestClose_);
        other_ = AddButton("Pause", {1000, 1880}, canvas);
        GameObject* window = GameObject::Create("Window", canvas);
        window->SetActive(false);
        hidden_ = AddButton("Hidden", {540, 960}, window);
        GameObject* hand = GameObject::Create("Hand", canvas);
        hand_ = hand->AddComponent<Image>();
        hand_->anchoredPosition = {540, 420, 0};
        hand_->raycastTarget = false;
        for (const char* name : {"Towers", "Spells"}) {
            GameObject* panel = GameObject::Create(name, canvas);
            panel->SetActive(false);
            panels_.push_back(panel);
            tutorial_->Descriptions.emplace_back(panel);
        }
        tutorial_->pointerImage = hand;
        tutorial_->_skipButton = &skip_->gameObject();
    }

    void Frame(double dt = 1.0 / 60.0) {
        clock_ += dt;
        world_.Frame(dt, clock_);
    }

    std::vector<Button*> AllButtons() const {
        std::vector<Button*> all = steps_;
        for (Button* b : {skip_, chestClose_, other_, hidden_}) all.push_back(b);
        return all;
    }
    // The buttons that take presses, by name.
    std::vector<std::string> Unlocked() const {
        std::vector<std::string> names;
        for (Button* b : AllButtons()) {
            if (b->interactable) names.push_back(b->gameObject().name);
        }
        return names;
    }
    float HandTurn() const { return hand_->transform().localRotation.ToEuler().z; }

    test::TempStore store_;
    World world_;
    double clock_ = 0;
    TutorialTestProbe* probe_ = nullptr;
    Tutorial* tutorial_ = nullptr;
    std::vector<Button*> steps_;
    Button* skip_ = nullptr;
    Button* chestClose_ = nullptr;
    Button* other_ = nullptr;
    Button* hidden_ = nullptr;
    Image* hand_ = nullptr;
    std::vector<GameObject*> panels_;
};

TEST_F(TutorialTest, AFreshStoreRunsTheTutorialAtStepZeroWithEveryButtonCollected) {
    Build();
    EXPECT_FALSE(Tutorial::isTutorial);
    EXPECT_EQ(tutorial_->_counter, 0);
    EXPECT_EQ(tutorial_->buttonLenght, 11);  // the hidden window's button too
    EXPECT_EQ(tutorial_->_buttons.size(), 11u);
    EXPECT_TRUE(hand_->gameObject().activeSelf());
    EXPECT_FALSE(skip_->gameObject().activeSelf());  // shown from step 1
    EXPECT_EQ(Unlocked(), (std::vector<std::string>{"Step0", "Skip", "ChestClose"}));
    EXPECT_FALSE(Prefs::HasKey("TutorialUI"));
}

TEST_F(TutorialTest, EachStepPointsTheHandShowsItsPanelsAndUnlocksOnlyItsButton) {
    struct Step {
        Vec2 offset;
        float turn;
        bool hand, skip, towers, spells;
    } table[] = {
        {{35, -45}, 0, true, false, false, false},   // 0
        {{20, -100}, 0, true, true, false, false},   // 1: the skip button shows
        {{50, -80}, 0, true, true, false, false},    // 2
        {{60, -60}, 0, true, true, false, false},    // 3
        {{-50, 90}, -180, true, true, true, false},  // 4: the first panel, the hand from above
        {{0, -90}, 0, true, true, true, false},      // 5
        {{-50, 90}, -180, true, true, false, true},  // 6: the second panel instead
    };
    Build();
    for (int k = 0; k < Tutorial::kPointedSteps; ++k) {
        SCOPED_TRACE(k);
        if (k > 0) steps_[static_cast<size_t>(k - 1)]->Click();
        const Step& s = table[k];
        EXPECT_EQ(tutorial_->_counter, k);
        EXPECT_FLOAT_EQ(tutorial_->_newPosition.x, ElementAt(k).x + s.offset.x);
        EXPECT_FLOAT_EQ(tutorial_->_newPosition.y, ElementAt(k).y + s.offset.y);
        EXPECT_NEAR(std::fmod(HandTurn() - s.turn + 360, 360), 0, 1e-3);
        EXPECT_EQ(hand_->gameObject().activeSelf(), s.hand);
        EXPECT_EQ(skip_->gameObject().activeSelf(), s.skip);
        EXPECT_EQ(panels_[0]->activeSelf(), s.towers);
        EXPECT_EQ(panels_[1]->activeSelf(), s.spells);
        EXPECT_EQ(Unlocked(),
                  (std::vector<std::string>{"Step" + std::to_string(k), "Skip", "ChestClose"}));
    }
    // Step 7: the hand and the panels go, only the always-allowed buttons work.
    steps_[6]->Click();
    EXPECT_EQ(tutorial_->_counter, 7);
    EXPECT_FALSE(hand_->gameObject().activeSelf());
    EXPECT_FALSE(panels_[0]->activeSelf());
    EXPECT_FALSE(panels_[1]->activeSelf());
    EXPECT_EQ(Unlocked(), (std::vector<std::string>{"Skip", "ChestClose"}));
    EXPECT_FALSE(Tutorial::isTutorial);  // still running until the mine or the skip
    // 8 is the last step; nothing moves past it.
    tutorial_->NextTutorial(8);
    tutorial_->NextTutorial(9);
    EXPECT_EQ(tutorial_->_counter, 8);
    EXPECT_EQ(Unlocked(), (std::vector<std::string>{"Skip", "ChestClose"}));
    EXPECT_EQ(probe_->presses, 7);  // every step button's own binding ran too
}

TEST_F(TutorialTest, AStepOutOfOrderLeavesTheStepAndAppliesItAgain) {
    Build();
    steps_[0]->Click();
    ASSERT_EQ(tutorial_->_counter, 1);
    // Something else showed the third step's button and hid the skip button meanwhile.
    steps_[2]->interactable = true;
    skip_->gameObject().SetActive(false);
    for (int value : {3, 1, 0, -1}) {
        SCOPED_TRACE(value);
        tutorial_->NextTutorial(value);
        EXPECT_EQ(tutorial_->_counter, 1);
        EXPECT_TRUE(skip_->gameObject().activeSelf());
        EXPECT_EQ(Unlocked(), (std::vector<std::string>{"Step1", "Skip", "ChestClose"}));
    }
    // A locked step button is not even pressed.
    steps_[3]->Click();
    EXPECT_EQ(tutorial_->_counter, 1);
    EXPECT_EQ(probe_->presses, 1);
}

TEST_F(TutorialTest, TheHandGlidesAFifthOfTheWayPerTenthOfASecond) {
    Build();
    const Vec2 from{540, 420};
    const Vec2 to{ElementAt(0).x + 35, ElementAt(0).y - 45};
    Frame(0.1);  // a fraction 0.5 of the remaining way
    EXPECT_NEAR(hand_->anchoredPosition.x, from.x + (to.x - from.x) * 0.5f, 1e-3);
    EXPECT_NEAR(hand_->anchoredPosition.y, from.y + (to.y - from.y) * 0.5f, 1e-3);
    Frame(0.5);  // the fraction stops at 1: there, not past it
    EXPECT_NEAR(hand_->anchoredPosition.x, to.x, 1e-3);
    EXPECT_NEAR(hand_->anchoredPosition.y, to.y, 1e-3);
    // Placed by a parent widget, the hand still heads for the same canvas point.
    GameObject* frame = GameObject::Create("Frame");
    frame->AddComponent<Image>()->anchoredPosition = {200, 100, 0};
    hand_->gameObject().SetParent(frame);
    hand_->anchoredPosition = {0, 0, 0};
    Frame(1);
    EXPECT_NEAR(hand_->Rect().Center().x, to.x, 1e-3);
    EXPECT_NEAR(hand_->Rect().Center().y, to.y, 1e-3);
}

TEST_F(TutorialTest, SkipEndsTheTutorialStartsPlayAndStoresTheMark) {
    Build();
    for (size_t k = 0; k < 6; ++k) steps_[k]->Click();
    ASSERT_TRUE(panels_[1]->activeSelf());
    skip_->Click();
    EXPECT_FALSE(panels_[1]->activeSelf());  // no panel left over the battle
    EXPECT_TRUE(Tutorial::isTutorial);
    EXPECT_TRUE(MenuUI::IsGame);
    EXPECT_EQ(Prefs::GetInt("TutorialUI"), 1);
    EXPECT_FALSE(hand_->gameObject().activeSelf());
    EXPECT_FALSE(skip_->gameObject().activeSelf());
    EXPECT_EQ(Unlocked().size(), AllButtons().size());
    // Over: the step buttons only do their own work now.
    steps_[6]->Click();
    EXPECT_EQ(tutorial_->_counter, 6);
    EXPECT_TRUE(hidden_->interactable);
}

TEST_F(TutorialTest, SkipWhenTheMarkExistsChangesNothing) {
    Build();
    Prefs::SetInt("TutorialUI", 7);  // finished elsewhere meanwhile
    tutorial_->SkipTutorial();
    EXPECT_FALSE(Tutorial::isTutorial);
    EXPECT_FALSE(MenuUI::IsGame);
    EXPECT_EQ(Prefs::GetInt("TutorialUI"), 7);
    EXPECT_TRUE(hand_->gameObject().activeSelf());
    EXPECT_EQ(Unlocked(), (std::vector<std::string>{"Step0", "Skip", "ChestClose"}));
}

TEST_F(TutorialTest, ActiveButtonsUnlocksEveryCollectedButtonButLeavesPlayAndTheMark) {
    Build();
    for (size_t k = 0; k < 4; ++k) steps_[k]->Click();
    ASSERT_TRUE(panels_[0]->activeSelf());
    tutorial_->ActiveButtons();
    EXPECT_FALSE(panels_[0]->activeSelf());
    EXPECT_TRUE(Tutorial::isTutorial);
    EXPECT_FALSE(skip_->gameObject().activeSelf());
    EXPECT_EQ(Unlocked().size(), AllButtons().size());  // the hidden window's button too
    // Play and the mark are the caller's (the mine's drop).
    EXPECT_FALSE(MenuUI::IsGame);
    EXPECT_FALSE(Prefs::HasKey("TutorialUI"));
    // Once over, the hand rests and later step presses change nothing.
    const Vec3 rest = hand_->anchoredPosition;
    Frame(0.1);
    EXPECT_EQ(hand_->anchoredPosition, rest);
    tutorial_->NextTutorial(5);
    EXPECT_EQ(tutorial_->_counter, 4);
}

TEST_F(TutorialTest, AStoredMarkMeansNoTutorialAndTheFlagThePanelsReadIsSet) {
    Prefs::SetInt("TutorialUI", 1);
    Build();
    EXPECT_TRUE(Tutorial::isTutorial);
    EXPECT_FALSE(hand_->gameObject().activeSelf());
    EXPECT_FALSE(skip_->gameObject().activeSelf());
    EXPECT_EQ(tutorial_->buttonLenght, 0);
    EXPECT_EQ(Unlocked().size(), AllButtons().size());
    tutorial_->NextTutorial(1);
    EXPECT_EQ(tutorial_->_counter, 0);
}

TEST_F(TutorialTest, ATutorialThatRunsAgainInTheSameProcessIsNotOver) {
    // An earlier scene's tutorial ended; then every save was deleted and the scene reloaded.
    Tutorial::isTutorial = true;
    Build();
    EXPECT_FALSE(Tutorial::isTutorial);
    steps_[0]->Click();
    EXPECT_EQ(tutorial_->_counter, 1);
}

TEST_F(TutorialTest, TooShortListsAndAStepWithoutAButtonAreContentErrors) {
    Build();
    EXPECT_FALSE(tutorial_->CheckContent());
    struct Case {
        const char* field;
        void (*cut)(Tutorial&);
    } cases[] = {
        {"tutorialObjects", [](Tutorial& t) { t.tutorialObjects.pop_back(); }},
        {"_needButtons", [](Tutorial& t) { t._needButtons.resize(6); }},
        {"Descriptions", [](Tutorial& t) { t.Descriptions.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Tutorial copy;
        copy.tutorialObjects = tutorial_->tutorialObjects;
        copy._needButtons = tutorial_->_needButtons;
        copy.Descriptions = tutorial_->Descriptions;
        c.cut(copy);
        const auto problem = copy.CheckContent();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->field, c.field);
    }
    auto* loose = GameObject::Create("Loose")->AddComponent<TutorialStep>();
    ASSERT_TRUE(loose->CheckContent());
    EXPECT_FALSE(steps_[0]->gameObject().GetComponent<TutorialStep>()->CheckContent());
}

}  // namespace
}  // namespace kw

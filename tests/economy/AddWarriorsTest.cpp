// The recruitment panel: unit counters per line, the advert button, placing the panel at the
// line button, and closing it by a touch outside once the opening touch is over.

#include <gtest/gtest.h>

#include "economy/AddWarriors.h"
#include "economy/Wallet.h"
#include "flow/Tutorial.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "support/TempStore.h"

namespace kw {
namespace {

class AddWarriorsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;

    AddWarriorsTest() {
        StaticRegistry::ResetAll();
        Tutorial::isTutorial = true;  // no tutorial runs
        store_.store().SetInt("firstStart", 1);
        World::AwakeBatch batch(world_);
        GameObject::Create("Wallet")->AddComponent<Wallet>();
        for (int i = 0; i < 2; ++i) {
            auto* b =
                GameObject::Create(i == 0 ? "Line1Button" : "Line2Button")->AddComponent<Button>();
            b->anchoredPosition = {130, i == 0 ? 1300.0f : 900.0f, 0};
            b->size = {120, 120, 0};
            b->pivot = {1, 0.5f, 0};  // the panel opens at the button's right edge
            buttons_[i] = &b->gameObject();
        }
        // The panel sits under a HUD widget centred at (540, 960).
        auto* hud = GameObject::Create("Hud")->AddComponent<Image>();
        hud->anchoredPosition = {540, 960, 0};
        hud->size = {1080, 1920, 0};
        hud->raycastTarget = false;
        panel_ = GameObject::Create("Panel", &hud->gameObject());
        auto* face = panel_->AddComponent<Image>();
        face->size = {380, 150, 0};
        face->pivot = {0, 0.5f, 0};
        panelWidget_ = face;
        ads_ = GameObject::Create("Ads", panel_)->AddComponent<Button>();
        panel_->SetActive(false);
        recruit_ = GameObject::Create("Recruit")->AddComponent<AddWarriors>();
        recruit_->_buttons = {buttons_[0], buttons_[1]};
        recruit_->_mainWarriorButtonsWrapper = panel_;
        recruit_->adsButton = ads_;
    }
    ~AddWarriorsTest() override { StaticRegistry::ResetAll(); }

    void Frame() { world_.Frame(kFrame, 0); }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Frame();
    }
    // A finger held down at a point of the canvas from the next frame on.
    void Press(Vec2 at) { Input::QueuePointer(PointerEvent::Phase::Down, at); }
    void Release(Vec2 at) { Input::QueuePointer(PointerEvent::Phase::Up, at); }

    test::TempStore store_;
    World world_;
    GameObject* buttons_[2] = {};
    GameObject* panel_ = nullptr;
    Image* panelWidget_ = nullptr;
    Button* ads_ = nullptr;
    AddWarriors* recruit_ = nullptr;
};

TEST_F(AddWarriorsTest, EachLineCountsFiveUnitsAndTheAdvertButtonFollowsTheSelectedLine) {
    Frame();
    recruit_->ActivateWarriorButtonsWrapper(1);
    EXPECT_TRUE(ads_->interactable);
    for (int i = 0; i < 4; ++i) recruit_->AddUnit(1);
    EXPECT_TRUE(ads_->interactable);
    recruit_->AddUnit(1);
    EXPECT_FALSE(ads_->interactable);
    recruit_->AddUnit(1);  // a sixth grant leaves the counter at five
    EXPECT_EQ(recruit_->lineCounter, (std::vector<int>{0, 5}));

    recruit_->AddUnit(0);
    recruit_->ActivateWarriorButtonsWrapper(0);
    EXPECT_TRUE(ads_->interactable) << "line 0 has one unit";
    recruit_->AdsAddRecruit();  // reads the counter, grants nothing
    EXPECT_EQ(recruit_->lineCounter, (std::vector<int>{1, 5}));
}

TEST_F(AddWarriorsTest, LineIdsWithoutACounterOrAButtonChangeNothing) {
    Frame();
    recruit_->ActivateWarriorButtonsWrapper(1);
    RunFor(0.25);
    for (int bad : {-1, 2, 7}) {
        recruit_->AddUnit(bad);
        recruit_->ActivateWarriorButtonsWrapper(bad);
        EXPECT_EQ(recruit_->_lineId, 1) << bad;
        EXPECT_TRUE(panel_->activeSelf()) << bad;
        EXPECT_TRUE(recruit_->isActive) << bad;
        EXPECT_EQ(recruit_->UnitCount(bad), 0);
    }
    EXPECT_EQ(recruit_->lineCounter, (std::vector<int>{0, 0}));
    // A line button that was never wired: the panel cannot be placed, so it stays.
    recruit_->_buttons.resize(1);
    recruit_->ActivateWarriorButtonsWrapper(1);
    EXPECT_EQ(recruit_->_lineId, 1);
    EXPECT_TRUE(recruit_->isActive);
}

TEST_F(AddWarriorsTest, ThePanelOpensAtTheLineButton) {
    Frame();
    recruit_->ActivateWarriorButtonsWrapper(1);
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_EQ(recruit_->_lineId, 1);
    // The button's pivot is its right edge at (130, 900); the panel's pivot lands there.
    const CanvasRect r = panelWidget_->Rect();
    EXPECT_FLOAT_EQ(r.xMin, 130);
    EXPECT_FLOAT_EQ(r.Center().y, 900);
    recruit_->ActivateWarriorButtonsWrapper(0);
    EXPECT_FLOAT_EQ(panelWidget_->Rect().Center().y, 1300);
}

TEST_F(AddWarriorsTest, ATouchOutsideClosesThePanelOnlyAfterTheOpeningDelay) {
    const Vec2 field{540, 400};  // nothing of the overlay there
    Frame();
    recruit_->ActivateWarriorButtonsWrapper(0);
    Press(field);
    RunFor(0.1);
    EXPECT_TRUE(panel_->activeSelf()) << "a touch within 0.15 s keeps the panel";
    EXPECT_FALSE(recruit_->isActive);
    Release(field);
    RunFor(0.1);
    ASSERT_TRUE(recruit_->isActive);

    const Vec2 onPanel = panelWidget_->Rect().Center();
    Press(onPanel);
    Frame();
    Release(onPanel);
    Frame();
    EXPECT_TRUE(panel_->activeSelf()) << "a touch on the panel keeps it";

    Tutorial::isTutorial = false;  // a tutorial running
    Press(field);
    Frame();
    EXPECT_TRUE(panel_->activeSelf()) << "the tutorial keeps the panel open";
    Release(field);
    Frame();

    Tutorial::isTutorial = true;
    Press(field);
    Frame();
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_FALSE(recruit_->isActive);
    Release(field);
    Frame();
}

TEST_F(AddWarriorsTest, ReopeningRestartsTheDelay) {
    Frame();
    recruit_->ActivateWarriorButtonsWrapper(0);
    RunFor(0.1);
    recruit_->ActivateWarriorButtonsWrapper(1);
    RunFor(0.1);  // 0.2 s after the first opening, 0.1 s after the second
    EXPECT_FALSE(recruit_->isActive);
    RunFor(0.1);
    EXPECT_TRUE(recruit_->isActive);
}

}  // namespace
}  // namespace kw

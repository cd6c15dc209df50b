// The advert bonuses: a fresh component switches both off, a grant starts its full time
// (a second grant refills, never adds), the countdown runs on game time (halved in real time
// by the speed bonus, held by a pause) and the bonus ends the frame after it runs out.

#include <gtest/gtest.h>

#include "host/core/GameObject.h"
#include "host/core/Reflection.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/ui/Image.h"
#include "spells/AdsButton.h"
#include "support/TempStore.h"

namespace kw {
namespace {

class AdsButtonTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;  // exact in binary: timers land on the frame

    AdsButtonTest() { StaticRegistry::ResetAll(); }
    ~AdsButtonTest() override { StaticRegistry::ResetAll(); }

    // A bonus component with durations `speed` and `money`, wired as a scene file does.
    void Build(float speed, float money) {
        GameObject* o = GameObject::Create("AdsBonus");
        o->SetActive(false);
        ads_ = o->AddComponent<AdsButton>();
        ads_->generalSpellTimers = {speed, money};
        for (int i = 0; i < 2; ++i) {
            marks_[i] = GameObject::Create("Mark");
            marks_[i]->SetActive(false);
            bars_[i] = GameObject::Create("Bar")->AddComponent<Image>();
        }
        ads_->spellObjects = {marks_[0], marks_[1]};
        ads_->timerProgess = {bars_[0], bars_[1]};
        o->SetActive(true);
    }
    // Runs `seconds` of unscaled time.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world_.Frame(kFrame, 0);
    }
    bool Running(int id) const { return id == 0 ? ads_->_isTimeBonus : ads_->_isMoneyBonus; }

    test::TempStore store_;
    World world_;
    AdsButton* ads_ = nullptr;
    GameObject* marks_[2] = {nullptr, nullptr};
    Image* bars_[2] = {nullptr, nullptr};
};

TEST_F(AdsButtonTest, AFreshComponentSwitchesBothBonusesOff) {
    AdsButton::TimeScaleValue = 2;  // left over from the scene before
    AdsButton::MoneyBonusX = 3;
    Build(60, 45);
    EXPECT_EQ(AdsButton::TimeScaleValue, 1.0f);
    EXPECT_EQ(AdsButton::MoneyBonusX, 1);
    EXPECT_EQ(ads_->_timer, (std::vector<float>{0, 0}));
    EXPECT_FALSE(Running(0));
    EXPECT_FALSE(Running(1));
}

TEST_F(AdsButtonTest, AMoneyBonusTriplesForItsGameTimeAndEndsTheFrameAfter) {
    Build(60, 60);
    ads_->UseAdsSpell(1);
    EXPECT_EQ(AdsButton::MoneyBonusX, 3);
    EXPECT_EQ(ads_->_timer[1], 60);
    EXPECT_TRUE(marks_[1]->activeSelf());
    EXPECT_FALSE(marks_[0]->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);  // the game speed is not touched
    Run(30);
    EXPECT_FLOAT_EQ(ads_->_timer[1], 30);
    EXPECT_FLOAT_EQ(bars_[1]->FillAmount(), 0.5f);
    Run(30);  // the timer reaches 0 in this frame; the bonus still runs
    EXPECT_EQ(AdsButton::MoneyBonusX, 3);
    EXPECT_TRUE(marks_[1]->activeSelf());
    Run(kFrame);
    EXPECT_EQ(AdsButton::MoneyBonusX, 1);
    EXPECT_FALSE(marks_[1]->activeSelf());
    EXPECT_FALSE(Running(1));
    EXPECT_EQ(ads_->_timer[1], 0);
}

TEST_F(AdsButtonTest, ASpeedBonusDoublesTheGameAndLastsHalfItsTimeInRealSeconds) {
    Build(60, 60);
    ads_->UseAdsSpell(0);
    EXPECT_EQ(AdsButton::TimeScaleValue, 2.0f);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    EXPECT_EQ(AdsButton::MoneyBonusX, 1);
    Run(15);
    EXPECT_FLOAT_EQ(ads_->_timer[0], 30);
    EXPECT_FLOAT_EQ(bars_[0]->FillAmount(), 0.5f);
    Run(15 + kFrame);
    EXPECT_FALSE(Running(0));
    EXPECT_FALSE(marks_[0]->activeSelf());
    EXPECT_EQ(AdsButton::TimeScaleValue, 1.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(AdsButtonTest, ASecondGrantRefillsTheFullTimeAndTheBonusesRunApart) {
    Build(60, 40);
    for (int id : {1, 0}) {
        ads_->UseAdsSpell(id);
        Run(10);
        ads_->UseAdsSpell(id);
        EXPECT_EQ(ads_->_timer[static_cast<size_t>(id)],
                  ads_->generalSpellTimers[static_cast<size_t>(id)]);
    }
    // Money, refilled to 40 and then 20 game s at double speed: 10 real s left. Speed, refilled
    // to 60: 30 real s left.
    EXPECT_EQ(ads_->_timer[1], 20);
    Run(10 + kFrame);
    EXPECT_FALSE(Running(1));
    EXPECT_TRUE(Running(0));
    EXPECT_EQ(AdsButton::TimeScaleValue, 2.0f);
    Run(20);
    EXPECT_FALSE(Running(0));
}

TEST_F(AdsButtonTest, APauseHoldsTheCountdownAndANormalSpeedLetsItRunOnWithItsMark) {
    Build(60, 60);
    ads_->UseAdsSpell(0);
    ads_->UseAdsSpell(1);
    Time::SetTimeScale(0);  // paused
    Run(100);
    EXPECT_EQ(ads_->_timer[0], 60);
    EXPECT_EQ(ads_->_timer[1], 60);
    // The death window puts the game back to normal speed; the bonus runs out at that pace.
    AdsButton::TimeScaleValue = 1;
    Time::SetTimeScale(1);
    Run(59);
    EXPECT_TRUE(marks_[0]->activeSelf());
    EXPECT_TRUE(Running(0));
    Run(1 + kFrame);
    EXPECT_FALSE(Running(0));
    EXPECT_FALSE(marks_[0]->activeSelf());
}

TEST_F(AdsButtonTest, AGrantOfNoBonusChangesNothing) {
    Build(60, 60);
    for (int id : {-1, 2, 33}) {
        ads_->UseAdsSpell(id);
        EXPECT_EQ(AdsButton::TimeScaleValue, 1.0f) << id;
        EXPECT_EQ(AdsButton::MoneyBonusX, 1) << id;
        EXPECT_FALSE(Running(0));
        EXPECT_FALSE(Running(1));
    }
}

}  // namespace
}  // namespace kw

// Rampage: the saved duration and its research step, the paid and free entries and their
// refusals, the tiers and their label, the countdown in game time and what it leaves.

#include <gtest/gtest.h>

#include <vector>

#include "LineScene.h"
#include "economy/ButtonInfo.h"
#include "economy/Rampage.h"
#include "host/core/Time.h"

namespace kw {
namespace {

class RampageTest : public test::LineScene {
protected:
    // Line 0 with two promoted warriors (row 100 health, 10 attack) and the controller.
    void Build() {
        line_ = MakeLine(0, {{100, 10, 1.0f}}, {{40, 0, 1}, {41, 1, 1}});
        Wake();
        GameObject* o = GameObject::Create("Rampage");
        o->SetActive(false);
        rampage_ = o->AddComponent<Rampage>();
        duration_ = GameObject::Create("Duration")->AddComponent<Label>();
        tier_ = GameObject::Create("Tier")->AddComponent<Label>();
        fill_ = GameObject::Create("Fill")->AddComponent<Image>();
        active_ = GameObject::Create("Active");
        active_->SetActive(false);
        rampage_->timerRampageDisplayText = duration_;
        rampage_->multiplierDisplayText = {tier_};
        // Line 1 without warriors: enough to be started and stopped.
        GameObject* second = GameObject::Create("Line1");
        second->SetActive(false);
        auto* other = second->AddComponent<WarriorsCoreUpgrade>();
        other->id = 1;
        rampage_->_warriorsLine = {line_, other};
        rampage_->price = {100, 100};
        rampage_->_cycle = {1.5f, 2, 2.5f, 3, 4};
        rampage_->progress = {fill_};
        rampage_->_activeUITimer = {active_};
        rampageObject_ = o;
    }
    void Start() {
        rampageObject_->SetActive(true);
        Frame();
    }
    enum class Entry { Paid, Button, Free };
    void Call(Entry entry, int id) {
        switch (entry) {
            case Entry::Paid:
                rampage_->UseRampage(id);
                break;
            case Entry::Button:
                rampage_->RampageButtonLine(id);
                break;
            case Entry::Free:
                rampage_->AdsRampage(id);
                break;
        }
    }
    // Runs game time for `seconds` in frames of 1/60 s of unscaled time.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }

    WarriorsCoreUpgrade* line_ = nullptr;
    Rampage* rampage_ = nullptr;
    GameObject* rampageObject_ = nullptr;
    Label* duration_ = nullptr;
    Label* tier_ = nullptr;
    Image* fill_ = nullptr;
    GameObject* active_ = nullptr;
};

TEST_F(RampageTest, TheDurationIsSavedAtTenAndGrowsByHalfASecondPerResearch) {
    Build();
    Start();
    EXPECT_EQ(rampage_->timerRampage, 10);
    EXPECT_EQ(store_.store().GetFloat("timerRampage"), 10);
    EXPECT_EQ(duration_->text, "10.0s");
    for (int i = 0; i < 3; ++i) rampage_->Upgrade();
    EXPECT_EQ(store_.store().GetFloat("timerRampage"), 11.5f);
    EXPECT_EQ(duration_->text, "11.5s");
}

TEST_F(RampageTest, AResearchDuringCreationAddsToTheSavedDuration) {
    store_.store().SetFloat("timerRampage", 12);
    Build();
    rampage_->Upgrade();  // before the controller started
    Start();
    EXPECT_EQ(rampage_->timerRampage, 12.5f);
    EXPECT_EQ(store_.store().GetFloat("timerRampage"), 12.5f);
    EXPECT_EQ(duration_->text, "12.5s");
}

TEST_F(RampageTest, PaidEntriesChargeOnlyWhatIsAffordableAndRefuseUnknownLines) {
    Build();
    Start();
    struct Case {
        const char* what;
        Entry entry;
        int id;
        float money;
        float after;  // money left; equal to `money` when refused
        bool runs;
    } cases[] = {
        {"line 0 with 900", Entry::Paid, 0, 900, 100, true},
        {"line 0 with 799.9", Entry::Paid, 0, 799.9f, 799.9f, false},
        {"line 1 with 900", Entry::Paid, 1, 900, 900, false},
        // Line 1 has no promoted warrior: a rampage would reach nobody, so nothing is taken.
        {"line 1 with 950, nobody promoted", Entry::Paid, 1, 950, 950, false},
        {"button of line 1, nobody promoted", Entry::Button, 1, 5000, 5000, false},
        {"line -1", Entry::Paid, -1, 5000, 5000, false},
        {"line 2", Entry::Paid, 2, 5000, 5000, false},
        // The button entry takes price[0] and then the paid rampage: both or nothing.
        {"button with 899", Entry::Button, 0, 899, 899, false},
        {"button with 900", Entry::Button, 0, 900, 0, true},
        {"free", Entry::Free, 0, 0, 0, true},
        {"free line 3", Entry::Free, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rampage_->_isActive1 = rampage_->_isActive2 = false;
        rampage_->_multiplier = {0, 0};
        line_->StopRampage();
        SetMoney(c.money);
        Call(c.entry, c.id);
        EXPECT_EQ(Money(), c.after);
        EXPECT_EQ(rampage_->_isActive1, c.runs);
        EXPECT_EQ(rampage_->_isActive2, c.id == 1 && c.after != c.money);
        EXPECT_EQ(warriors_[0]->_isRampage, c.runs);
        EXPECT_EQ(warriors_[0]->_health, c.runs ? 150 : 100);
    }
}

TEST_F(RampageTest, EachFurtherRampageTakesTheNextTierUpToTheFifth) {
    Build();
    Start();
    const int health[] = {150, 200, 250, 300, 400, 400};
    const char* labels[] = {"X2", "X3", "X4", "X5", "X5", "X5"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        rampage_->AdsRampage(0);
        EXPECT_EQ(warriors_[1]->_health, health[i]);
        EXPECT_EQ(tier_->text, labels[i]);
    }
}

TEST_F(RampageTest, ItEndsAfterItsDurationInGameTimeAndLeavesTheFallenFallen) {
    Build();
    Start();
    struct Case {
        float scale;
        double realSeconds;  // unscaled time until the end
    } cases[] = {{1, 10}, {2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        line_->CheckWarriors(1);
        Time::SetTimeScale(c.scale);
        rampage_->AdsRampage(0);
        EXPECT_TRUE(active_->activeSelf());
        warriors_[0]->TakeDamage(120);  // hurt but standing (150 during the rampage)
        warriors_[1]->TakeDamage(1000);
        Run(c.realSeconds / 2);
        EXPECT_NEAR(fill_->FillAmount(), 0.5f, 0.01f);
        Run(c.realSeconds / 2 - 0.05);
        EXPECT_TRUE(rampage_->_isActive1);
        EXPECT_TRUE(warriors_[0]->_isRampage);
        Run(0.1);
        EXPECT_FALSE(rampage_->_isActive1);
        EXPECT_FALSE(active_->activeSelf());
        EXPECT_FALSE(warriors_[0]->_isRampage);
        EXPECT_EQ(warriors_[0]->_health, 100);  // full health of the line's row
        EXPECT_TRUE(warriors_[1]->isdead);
    }
    Time::SetTimeScale(1);
}

TEST_F(RampageTest, AZeroDurationEndsAtOnceWithAnEmptyBar) {
    store_.store().SetFloat("timerRampage", 0);
    Build();
    Start();
    rampage_->AdsRampage(0);
    Frame();
    EXPECT_EQ(fill_->FillAmount(), 0);
    EXPECT_FALSE(rampage_->_isActive1);
    EXPECT_FALSE(warriors_[0]->_isRampage);
}

TEST_F(RampageTest, TiersNeedFiveFactors) {
    Build();
    EXPECT_FALSE(rampage_->CheckContent());
    rampage_->_cycle = {1.5f, 2, 2.5f, 3};
    EXPECT_EQ(rampage_->CheckContent()->field, "_cycle");
    rampage_->_cycle = {1.5f, 2, 2.5f, 3, 4};
    rampage_->price = {-5};
    EXPECT_EQ(rampage_->CheckContent()->field, "price");
}

TEST_F(RampageTest, ALineWithoutPromotedWarriorsKeepsItsButtonBlockedAndTakesNothing) {
    Build();
    // The paid buttons of both lines, with their notes; line 1 has nobody to rampage.
    ButtonInfo* tags[2];
    GameObject* blocks[2];
    Label* notes[2];
    for (int i = 0; i < 2; ++i) {
        tags[i] = GameObject::Create("Button")->AddComponent<ButtonInfo>();
        tags[i]->price = Rampage::PriceOf(i);
        blocks[i] = GameObject::Create("Block");
        tags[i]->_blockImage = blocks[i];
        notes[i] = GameObject::Create("Note")->AddComponent<Label>();
    }
    rampage_->buttonInfo = {tags[0], tags[1]};
    rampage_->lockNoteText = {notes[0], notes[1]};
    SetMoney(5000);
    Start();
    EXPECT_FALSE(blocks[0]->activeSelf());
    EXPECT_EQ(notes[0]->text, "");
    EXPECT_TRUE(blocks[1]->activeSelf());  // affordable, but it would reach nobody
    EXPECT_EQ(notes[1]->text, Rampage::kNoWarriorNote);

    rampage_->UseRampage(1);
    EXPECT_EQ(Money(), 5000);
    EXPECT_FALSE(rampage_->_isActive2);
    EXPECT_EQ(rampage_->_multiplier[1], 0);

    // Without money line 0 is blocked too, but only for the money: no note.
    SetMoney(10);
    Frame();
    EXPECT_TRUE(blocks[0]->activeSelf());
    EXPECT_EQ(notes[0]->text, "");
}

}  // namespace
}  // namespace kw

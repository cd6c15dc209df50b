// The spell wheel: kills fill its bar and the 250th spins it; the spin's pictures, its free
// cast and its rest; the popup's free spin, stored once; spins asked for during a spin.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "battle/DefenceScene.h"
#include "battle/MainBuild.h"
#include "host/platform/Prefs.h"
#include "host/ui/Image.h"
#include "spells/RandomSpell.h"
#include "spells/SpellsWrapper.h"

namespace kw {
namespace {

class SpellWheelTest : public test::DefenceScene {
protected:
    SpellWheelTest() {
        // Every spell can be cast, so whatever the wheel stops on lands.
        spells_ = GameObject::Create("Spells")->AddComponent<SpellsWrapper>();
        meteor_ = Hidden("Meteor");
        spells_->meteorActivator = meteor_;
        mine_ = Hidden("MineMarker");
        spells_->mineActivator = mine_;
        spells_->poisonActivator = Hidden("PoisonMarker");
        spells_->stunWrapper = GameObject::Create("Stun")->AddComponent<Animator>();
        auto* ice = GameObject::Create("Ice")->AddComponent<ParticleEffect>();
        ice->playOnAwake = false;
        spells_->_iceParticles = ice;
        spells_->bomberWrapper = world_.CreateTemplate("Bomber");
        spells_->spawnPoint = GameObject::Create("BomberSpawn");

        wheel_ = GameObject::Create("Wheel")->AddComponent<RandomSpell>();
        popup_ = Hidden("Popup");
        animator_ = popup_->AddComponent<Animator>();
        wheel_->randomSpellPopup = animator_;
        adsMark_ = GameObject::Create("AdsMark", popup_);
        adsMark_->SetActive(false);
        wheel_->adsImage = adsMark_;
        bar_ = GameObject::Create("Bar")->AddComponent<Image>();
        bar_->SetFillAmount(0);
        wheel_->progress = bar_;
        for (int i = 0; i < 8; ++i) {
            GameObject* picture = GameObject::Create("Picture" + std::to_string(i));
            picture->SetActive(i == RandomSpell::kRestImage);
            pictures_.push_back(picture);
            wheel_->spellImages.emplace_back(picture);
        }
        wheel_->spellID = {0, 1, 2, 4, 6, 7, 8};
        Frame();
    }
    ~SpellWheelTest() override { Time::SetTimeScale(1); }

    GameObject* Hidden(const char* name) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        return o;
    }
    void Kill(int kills) {
        for (int i = 0; i < kills; ++i) wheel_->RandomSpellProgess();
    }
    // The one picture shown; -1 when none is, -2 when several are.
    int Shown() const {
        int shown = -1;
        for (size_t i = 0; i < pictures_.size(); ++i) {
            if (!pictures_[i]->activeSelf()) continue;
            if (shown != -1) return -2;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    // Runs a whole spin and its show time; the wheel is back at rest.
    void SpinThrough() { RunFor(RandomSpell::kSpinSeconds + RandomSpell::kShowSeconds + 0.05); }

    SpellsWrapper* spells_ = nullptr;
    GameObject* meteor_ = nullptr;
    GameObject* mine_ = nullptr;
    RandomSpell* wheel_ = nullptr;
    GameObject* popup_ = nullptr;
    Animator* animator_ = nullptr;
    GameObject* adsMark_ = nullptr;
    Image* bar_ = nullptr;
    std::vector<GameObject*> pictures_;
};

TEST_F(SpellWheelTest, The250thKillSpinsThreeSecondsIgnoringKillsThenGrantsShowsAndRests) {
    Kill(249);
    EXPECT_FALSE(wheel_->isActive);
    EXPECT_EQ(wheel_->progressCounter, 249);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 249.0f / 250);
    Frame();
    EXPECT_EQ(Shown(), RandomSpell::kRestImage);

    Kill(1);
    EXPECT_TRUE(wheel_->isActive);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 1);
    Kill(40);  // not counted while it spins
    EXPECT_EQ(wheel_->progressCounter, 250);

    // A new entry every frame, always exactly one picture, never the one at rest.
    std::set<int> seen;
    for (int i = 0; i < 170; ++i) {
        Frame();
        const int shown = Shown();
        ASSERT_GE(shown, 0) << "frame " << i;
        ASSERT_LT(shown, 7) << "frame " << i;
        EXPECT_EQ(shown, wheel_->_randomSpell);
        seen.insert(shown);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(wheel_->_spinTimer, 0);

    RunFor(0.2);  // past the 3 s
    EXPECT_FALSE(wheel_->isActive);
    EXPECT_EQ(wheel_->progressCounter, 0);
    const int won = wheel_->_randomSpell;
    EXPECT_EQ(Shown(), won);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 1);  // the bar waits for the next kill
    // Every spell but a marker's is cast from its free charge, so the stock is empty again.
    for (int id : {0, 2, 4, 6, 8}) EXPECT_EQ(spells_->GetSpellQtyId(id), 0) << id;

    RunFor(1);
    Kill(1);  // counts again while the won entry shows
    EXPECT_EQ(wheel_->progressCounter, 1);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 1.0f / 250);
    EXPECT_EQ(Shown(), won);
    RunFor(2);
    EXPECT_EQ(Shown(), RandomSpell::kRestImage);
    EXPECT_EQ(wheel_->progressCounter, 1);
}

TEST_F(SpellWheelTest, TheWonSpellIsAFreeCastAndAMarkerAlreadyOutKeepsItsCharge) {
    wheel_->spellID = {SpellsWrapper::kMeteor};
    wallet_->SetMoney(50);
    Kill(250);
    RunFor(3.05);
    EXPECT_TRUE(meteor_->activeSelf());
    EXPECT_TRUE(spells_->_meteorActive);
    EXPECT_EQ(spells_->GetSpellQtyId(SpellsWrapper::kMeteor), 0);
    EXPECT_FLOAT_EQ(wallet_->_money, 50);

    wheel_->spellID = {SpellsWrapper::kMine};
    spells_->isActiveMine = true;  // a mine marker waits to be dropped
    RunFor(3);
    Kill(250);
    RunFor(3.05);
    EXPECT_EQ(spells_->GetSpellQtyId(SpellsWrapper::kMine), 1);
    EXPECT_FALSE(mine_->activeSelf());
}

TEST_F(SpellWheelTest, APausedGameHoldsTheSpinWhileItsPicturesKeepChanging) {
    Time::SetTimeScale(0);
    Kill(250);
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        Frame();
        seen.insert(Shown());
    }
    EXPECT_TRUE(wheel_->isActive);
    EXPECT_GT(seen.size(), 1u);
    Time::SetTimeScale(1);
    RunFor(3.05);
    EXPECT_FALSE(wheel_->isActive);
}

TEST_F(SpellWheelTest, TheFreeSpinIsStoredOnceThenThePopupShowsTheAdvertMark) {
    wheel_->OpenPopup();
    EXPECT_TRUE(popup_->activeSelf());
    EXPECT_EQ(animator_->TriggerCount("show"), 1);
    EXPECT_FALSE(adsMark_->activeSelf());

    wheel_->AdsUseRandomSpell();
    EXPECT_FALSE(popup_->activeSelf());
    EXPECT_EQ(animator_->TriggerCount("hide"), 1);
    EXPECT_TRUE(wheel_->isActive);
    EXPECT_EQ(Prefs::GetInt(RandomSpell::kFreeSpinKey), 1);
    SpinThrough();
    EXPECT_EQ(Shown(), RandomSpell::kRestImage);

    // From now on the spin is the advert's, which this build does not show yet.
    wheel_->OpenPopup();
    EXPECT_TRUE(adsMark_->activeSelf());
    wheel_->AdsUseRandomSpell();
    EXPECT_TRUE(popup_->activeSelf());
    EXPECT_FALSE(wheel_->isActive);
    EXPECT_EQ(wheel_->progressCounter, 0);

    // The advert's reward closes the popup and spins.
    wheel_->AdsUpdateSpell();
    EXPECT_FALSE(popup_->activeSelf());
    EXPECT_TRUE(wheel_->isActive);
    SpinThrough();
    EXPECT_EQ(Shown(), RandomSpell::kRestImage);
}

TEST_F(SpellWheelTest, APressDuringASpinIsRefusedAndAnAdvertsSpinWaitsForTheRest) {
    Kill(250);
    wheel_->OpenPopup();
    wheel_->AdsUseRandomSpell();  // the free spin is not spent on a spin that cannot start
    EXPECT_FALSE(Prefs::HasKey(RandomSpell::kFreeSpinKey));
    EXPECT_TRUE(popup_->activeSelf());
    EXPECT_EQ(wheel_->_pendingSpins, 0);

    wheel_->AdsUpdateSpell();  // an advert asked for before the spin, rewarded during it
    EXPECT_FALSE(popup_->activeSelf());
    EXPECT_EQ(wheel_->_pendingSpins, 1);

    RunFor(3.05);  // the running spin's grant
    EXPECT_FALSE(wheel_->isActive);
    EXPECT_EQ(wheel_->progressCounter, 0);
    RunFor(3);  // at rest the waiting spin starts
    EXPECT_TRUE(wheel_->isActive);
    EXPECT_EQ(wheel_->_pendingSpins, 0);
    EXPECT_NE(Shown(), RandomSpell::kRestImage);
    SpinThrough();
    EXPECT_FALSE(wheel_->isActive);
    EXPECT_EQ(Shown(), RandomSpell::kRestImage);
}

TEST_F(SpellWheelTest, ASpinStartedWhileTheWonEntryShowsIsNotCutShortByTheFirstRest) {
    Kill(250);
    RunFor(4.5);  // granted 1.5 s ago
    wheel_->AdsUpdateSpell();
    EXPECT_TRUE(wheel_->isActive);
    EXPECT_EQ(wheel_->_pendingSpins, 0);
    RunFor(1.6);  // the first spin's rest falls due
    EXPECT_TRUE(wheel_->isActive);
    Frame();
    EXPECT_NE(Shown(), RandomSpell::kRestImage);
    RunFor(1.5);  // the second spin's grant
    EXPECT_FALSE(wheel_->isActive);
    RunFor(3);
    EXPECT_EQ(Shown(), RandomSpell::kRestImage);
}

TEST_F(SpellWheelTest, CountersStopAtTheTopOfTheIntRange) {
    wheel_->progressCounter = INT_MAX;
    Kill(1);
    EXPECT_EQ(wheel_->progressCounter, INT_MAX);
    EXPECT_TRUE(wheel_->isActive);
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 1);
    wheel_->_pendingSpins = INT_MAX;
    wheel_->AdsUpdateSpell();
    EXPECT_EQ(wheel_->_pendingSpins, INT_MAX);
}

TEST_F(SpellWheelTest, AWheelThatDoesNotSpinDrawsNoRandomNumber) {
    const Random::State before = Random::GetState();
    Kill(249);
    wheel_->OpenPopup();
    wheel_->ClosePopup();
    RunFor(5);
    EXPECT_EQ(Random::GetState(), before);
    Kill(1);
    Frame();
    EXPECT_NE(Random::GetState(), before);
}

TEST_F(SpellWheelTest, EveryEnemyDeathCountsOnceAlsoAfterTheBaseHasFallen) {
    Enemy* first = MakeEnemy(10);
    first->_randomSpell = wheel_;
    Enemy* second = MakeEnemy(10);
    second->_randomSpell = wheel_;
    Enemy* unwired = MakeEnemy(10);
    Frame();
    first->TakeDamage(10, 0);
    first->TakeDamage(10, 0);  // already dead
    EXPECT_EQ(wheel_->progressCounter, 1);
    MainBuild::Isdead = true;
    second->TakeDamage(50, 0);
    EXPECT_EQ(wheel_->progressCounter, 2);
    MainBuild::Isdead = false;
    unwired->TakeDamage(10, 0);  // no wheel: the kill still pays
    EXPECT_TRUE(unwired->isdead);
    EXPECT_EQ(wheel_->progressCounter, 2);
    EXPECT_GT(wallet_->_money, 0);
}

TEST_F(SpellWheelTest, TheDesignersWheelNeedsSpellEntriesAndAPictureForEachAndForTheRest) {
    struct Case {
        std::vector<int> ids;
        size_t pictures;
        bool nullPicture;
        const char* field;  // null: accepted
    };
    const Case cases[] = {
        {{0, 1, 2, 4, 6, 7, 8}, 8, false, nullptr},
        {{2}, 8, false, nullptr},
        {{0, 1, 2, 4, 6, 7, 8, 2, 0}, 8, false, "spellImages"},  // one picture per entry
        {{0, 1, 2, 4, 6, 7, 8, 2, 0}, 9, false, nullptr},
        {{}, 8, false, "spellID"},
        {{0, 3}, 8, false, "spellID"},  // a slot without a spell
        {{9}, 8, false, "spellID"},
        {{-1}, 8, false, "spellID"},
        {{0, 1}, 7, false, "spellImages"},  // no picture at rest
        {{0, 1}, 8, true, "spellImages"},
    };
    for (const Case& c : cases) {
        RandomSpell wheel;
        wheel.spellID = c.ids;
        for (size_t i = 0; i < c.pictures; ++i) {
            wheel.spellImages.emplace_back(c.nullPicture && i == 3 ? nullptr : pictures_[i % 8]);
        }
        const std::optional<ContentProblem> problem = wheel.CheckContent();
        if (!c.field) {
            EXPECT_FALSE(problem) << problem->message;
        } else {
            ASSERT_TRUE(problem) << c.field << " " << c.ids.size();
            EXPECT_EQ(problem->field, c.field) << problem->message;
        }
    }
}

}  // namespace
}  // namespace kw

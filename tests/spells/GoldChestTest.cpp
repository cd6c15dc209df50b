// The gold chest: its chain of chests on game time, the chest window with its amount, the
// chest advert's payment, and the coin pick-up collected by a tap.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/DefenceScene.h"
#include "battle/TouchAttack.h"
#include "host/core/Input.h"
#include "host/media/Camera.h"
#include "host/physics/SphereCollider.h"
#include "host/ui/Label.h"
#include "spells/ChestPickUp.h"
#include "spells/PowerUp.h"
#include "spells/RandomChest.h"

namespace kw {
namespace {

class GoldChestTest : public test::DefenceScene {
protected:
    GoldChestTest() {
        // The camera at the origin looks down +z; the middle of the canvas aims straight ahead.
        GameObject::Create("Camera")->AddComponent<Camera>();
        coinSound_ = wallet_->gameObject().AddComponent<SoundSource>();
        coinSound_->clip = "sfx/coin";

        GameObject* tpl = world_.CreateTemplate("Chest");
        tpl->AddComponent<ChestPickUp>();
        tpl->AddComponent<BoxCollider>()->size = {2, 2, 2};

        GameObject* o = GameObject::Create("GoldChest");
        chest_ = o->AddComponent<RandomChest>();
        chest_->chest = tpl;
        for (float x : {0.0f, 30.0f}) {
            GameObject* spot = GameObject::Create("Spot");
            spot->transform.localPosition = {x, 0, 20};
            chest_->chestPoints.push_back(spot);
        }
        burst_ = GameObject::Create("Burst")->AddComponent<ParticleEffect>();
        burst_->playOnAwake = false;
        chest_->particleGold = burst_;
        window_ = GameObject::Create("Window");
        window_->SetActive(false);
        animator_ = window_->AddComponent<Animator>();
        chest_->ChestWindowUI = animator_;
        label_ = window_->AddComponent<Label>();
        chest_->_displayMoneyText = label_;
        Frame();
    }
    void Tap(Vec2 at = {Camera::kCanvasWidth / 2, Camera::kCanvasHeight / 2}) {
        Input::QueueTap(at);
        Frame();
        Frame();  // the release
    }
    std::vector<ChestPickUp*> Chests() const { return world_.FindObjectsOfType<ChestPickUp>(); }
    // Leaves one spot, straight ahead of the camera.
    void OneSpot() { chest_->chestPoints.resize(1); }

    SoundSource* coinSound_ = nullptr;
    RandomChest* chest_ = nullptr;
    ParticleEffect* burst_ = nullptr;
    GameObject* window_ = nullptr;
    Animator* animator_ = nullptr;
    Label* label_ = nullptr;
};

TEST_F(GoldChestTest, FirstChestAfterTenSecondsThenEveryFiftyToOneNineteenWholeSeconds) {
    chest_->StartChestTimer();
    RunFor(9.9);
    EXPECT_TRUE(Chests().empty());
    RunFor(0.2);
    ASSERT_EQ(Chests().size(), 1u);
    const ChestPickUp* first = Chests()[0];
    EXPECT_NEAR(first->transform().Position().z, 20, 1e-4);
    EXPECT_NEAR(std::fabs(first->transform().Rotation().ToEuler().y), 180, 1e-2);
    // The copy carries what the chest controller wrote into the template.
    EXPECT_EQ(first->_randomChest.Get(), chest_);
    EXPECT_EQ(first->PickUpCHestParticle.Get(), burst_);

    // Untaken chests pile up; each gap is a whole number of seconds in [50, 119].
    std::set<float> spots;
    for (int i = 0; i < 8; ++i) {
        const float gap = chest_->_timer;
        EXPECT_EQ(gap, std::floor(gap));
        EXPECT_GE(gap, 50);
        EXPECT_LE(gap, 119);
        const size_t before = Chests().size();
        double waited = 0;
        while (Chests().size() == before && waited < 200) {
            Frame();
            waited += 1.0 / 60.0;
        }
        EXPECT_EQ(Chests().size(), before + 1) << i;
        EXPECT_NEAR(waited, gap, 0.15) << i;
    }
    for (ChestPickUp* c : Chests()) spots.insert(c->transform().Position().x);
    EXPECT_EQ(spots, (std::set<float>{0, 30}));  // every spot used, several chests on one
}

TEST_F(GoldChestTest, AnotherStartAddsASecondChain) {
    chest_->StartChestTimer();
    RunFor(5);
    chest_->StartChestTimer();  // the second chain starts from the same first delay
    RunFor(5.1);
    EXPECT_EQ(Chests().size(), 1u);
    RunFor(5);
    EXPECT_EQ(Chests().size(), 2u);
}

TEST_F(GoldChestTest, TappedChestOpensTheWindowClosingPaysNothingTheAdvertPaysOnce) {
    OneSpot();
    chest_->StartChestTimer();
    RunFor(10.1);
    ASSERT_EQ(Chests().size(), 1u);
    const int gold = chest_->RandomChestOfGold;
    EXPECT_GE(gold, 800);
    EXPECT_LE(gold, 2499);

    Tap();
    EXPECT_TRUE(Chests().empty());
    EXPECT_TRUE(window_->activeSelf());
    EXPECT_EQ(animator_->TriggerCount("show"), 1);
    EXPECT_EQ(label_->text, "<color=#ffdc30>+" + std::to_string(gold) + " gold</color>");
    EXPECT_TRUE(burst_->isPlaying() || burst_->IsAlive());
    EXPECT_NEAR(burst_->transform().Position().z, 20, 1e-4);

    chest_->Close();
    EXPECT_FALSE(window_->activeSelf());
    EXPECT_EQ(animator_->TriggerCount("hide"), 1);
    EXPECT_FLOAT_EQ(wallet_->_money, 0);

    // The next chest, without an advert between, offers the same gold; the advert pays it.
    RunFor(chest_->_timer);
    ASSERT_EQ(Chests().size(), 1u);
    Tap();
    EXPECT_EQ(label_->text, "<color=#ffdc30>+" + std::to_string(gold) + " gold</color>");
    chest_->AdsChestGoldReward();
    EXPECT_FLOAT_EQ(wallet_->_money, static_cast<float>(gold));
    EXPECT_GE(chest_->RandomChestOfGold, 800);
    EXPECT_LE(chest_->RandomChestOfGold, 2499);
    // The advert button closes the window (its advert comes with the reward dispatcher).
    chest_->AdsGetGold();
    EXPECT_FALSE(window_->activeSelf());
    EXPECT_FLOAT_EQ(wallet_->_money, static_cast<float>(gold));
}

TEST_F(GoldChestTest, TappedCoinPaysAtOnceWithTheCoinSoundAndIsGone) {
    GameObject::Create("Taps")->AddComponent<TouchAttack>();
    std::set<int> amounts;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = GameObject::Create("Coin");
        o->transform.localPosition = {0, 0, 20};
        o->AddComponent<SphereCollider>()->isTrigger = true;
        o->AddComponent<SoundSource>()->clip = "sfx/pickup";
        PowerUp* coin = o->AddComponent<PowerUp>();
        Frame();
        const int money = coin->moneyPickUp;
        EXPECT_GE(money, 1500);
        EXPECT_LE(money, 3399);
        amounts.insert(money);
        const float before = wallet_->_money;
        const size_t sounds = coinSound_->Plays().size();
        Tap();
        EXPECT_FLOAT_EQ(wallet_->_money, before + static_cast<float>(money));
        EXPECT_EQ(coinSound_->Plays().size(), sounds + 1);
        EXPECT_TRUE(world_.FindObjectsOfType<PowerUp>().empty());
    }
    EXPECT_GT(amounts.size(), 30u);  // drawn per pick-up
}

}  // namespace
}  // namespace kw

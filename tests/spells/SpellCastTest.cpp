// The spell buttons: each id's sound and cast, buying a charge when the stock is empty
// (refused when the truncated money is short), casting from stock without charge while the
// price tag shows "Free", and the timed ends of the meteor shower and the stun turrets.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/DefenceScene.h"
#include "economy/ButtonInfo.h"
#include "flow/AudioManager.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "spells/Meteor.h"
#include "spells/MineButton.h"
#include "spells/PoisonButton.h"
#include "spells/SpellsWrapper.h"
#include "spells/StunButton.h"
#include "spells/spellButton.h"

namespace kw {
namespace {

class SpellCastTest : public test::DefenceScene {
protected:
    SpellCastTest() {
        World::AwakeBatch batch(world_);
        audio_ = GameObject::Create("Audio")->AddComponent<AudioManager>();
        for (int i = 0; i < AudioManager::kSfxCount; ++i) {
            auto* s = GameObject::Create("Sfx", &audio_->gameObject())->AddComponent<SoundSource>();
            s->clip = "sfx" + std::to_string(i);
            audio_->Sfx.emplace_back(s);
        }
        GameObject* o = GameObject::Create("Spells");
        spells_ = o->AddComponent<SpellsWrapper>();
        meteor_ = GameObject::Create("Meteor");
        meteor_->SetActive(false);
        spells_->meteorActivator = meteor_;
        GameObject* stun = GameObject::Create("Stun");
        stun->SetActive(false);
        stun_ = stun->AddComponent<Animator>();
        spells_->stunWrapper = stun_;
        GameObject* ice = GameObject::Create("Ice");
        ice->SetActive(false);
        ice_ = ice->AddComponent<ParticleEffect>();
        ice_->playOnAwake = false;
        spells_->_iceParticles = ice_;
        bomber_ = world_.CreateTemplate("Bomber");
        spells_->bomberWrapper = bomber_;
        GameObject* spawn = GameObject::Create("Spawn");
        spawn->transform.localPosition = {-30, 9, 13};
        spells_->spawnPoint = spawn;
        for (const char* name : {"Mine", "Poison"}) {
            GameObject* marker = GameObject::Create(name);
            marker->transform.localPosition = {name[0] == 'M' ? -2.0f : 2.0f, 0, 4};
            marker->SetActive(false);
            (name[0] == 'M' ? spells_->mineActivator : spells_->poisonActivator) = marker;
        }
    }

    // A spell button for `id` at `price`, with its block image (and its button) and label.
    spellButton* MakeButton(int id, int price) {
        World::AwakeBatch batch(world_);
        GameObject* o = GameObject::Create("SpellButton");
        auto* info = o->AddComponent<ButtonInfo>();
        info->price = price;
        GameObject* block = GameObject::Create("Block", o);
        block->SetActive(false);
        block->AddComponent<Button>();
        info->_blockImage = block;
        info->_priceDisplayText = GameObject::Create("Price", o)->AddComponent<Label>();
        auto* b = o->AddComponent<spellButton>();
        b->id = id;
        return b;
    }
    static ButtonInfo& Info(spellButton* b) { return *b->GetComponent<ButtonInfo>(); }
    static std::string Text(spellButton* b) { return Info(b)._priceDisplayText->text; }
    static GameObject& Block(spellButton* b) { return *Info(b)._blockImage.Get(); }
    // Sound-effect numbers played since the last call, in number order.
    std::vector<int> NewSounds() {
        std::vector<int> ids;
        for (int i = 0; i < AudioManager::kSfxCount; ++i) {
            const size_t plays = audio_->Sfx[static_cast<size_t>(i)]->Plays().size();
            for (size_t k = heard_[static_cast<size_t>(i)]; k < plays; ++k) ids.push_back(i);
            heard_[static_cast<size_t>(i)] = plays;
        }
        return ids;
    }
    int Qty(int id) const { return spells_->GetSpellQtyId(id); }
    void SetQty(int id, int qty) { spells_->spellQty[static_cast<size_t>(id)] = qty; }

    AudioManager* audio_ = nullptr;
    SpellsWrapper* spells_ = nullptr;
    GameObject* meteor_ = nullptr;
    Animator* stun_ = nullptr;
    ParticleEffect* ice_ = nullptr;
    GameObject* bomber_ = nullptr;
    std::vector<size_t> heard_ = std::vector<size_t>(AudioManager::kSfxCount, 0);
};

TEST_F(SpellCastTest, EachButtonPlaysItsSoundThenCastsItsSpell) {
    struct Case {
        int id;
        std::vector<int> sounds;
        bool blockButtonOff;  // the block overlay's advert button is switched off
    };
    const Case cases[] = {
        {SpellsWrapper::kHeal, {10}, false},   {SpellsWrapper::kMine, {}, true},
        {SpellsWrapper::kMeteor, {11}, false}, {SpellsWrapper::kBomber, {12}, false},
        {SpellsWrapper::kStun, {1}, false},    {SpellsWrapper::kPoison, {}, true},
        {SpellsWrapper::kIce, {4}, false},     {3, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        spellButton* b = MakeButton(c.id, 0);
        Frame();
        SetQty(c.id, 1);
        b->SpellButtonActive();
        EXPECT_EQ(NewSounds(), c.sounds);
        EXPECT_EQ(Block(b).GetComponent<Button>()->enabled(), !c.blockButtonOff);
        // The charge was taken by the cast; a slot without a spell keeps it.
        EXPECT_EQ(Qty(c.id), c.id == 3 ? 1 : 0);
    }
    Frame();
    EXPECT_TRUE(meteor_->activeSelf());
    EXPECT_TRUE(spells_->_meteorActive);
    EXPECT_TRUE(stun_->gameObject().activeSelf());
    EXPECT_EQ(stun_->TriggerCount("show"), 1);
    EXPECT_TRUE(ice_->gameObject().activeSelf());
    EXPECT_TRUE(ice_->isPlaying());
    EXPECT_TRUE(spells_->isActiveMine);
    EXPECT_TRUE(spells_->mineActivator->activeSelf());
    EXPECT_TRUE(spells_->isActivePoison);
    int bombers = 0;
    for (const auto& root : world_.roots()) bombers += root->name == "Bomber";
    EXPECT_EQ(bombers, 1);
}

TEST_F(SpellCastTest, AnEmptyStockBuysOneChargeWhenTheTruncatedMoneyPays) {
    spellButton* heal = MakeButton(SpellsWrapper::kHeal, 100);
    spellButton* meteor = MakeButton(SpellsWrapper::kMeteor, 100);
    wallet_->_money = 99.99f;
    Frame();
    EXPECT_TRUE(Block(meteor).activeSelf());
    heal->SpellButtonActive();
    meteor->SpellButtonActive();
    // Refused: nothing charged or cast, but the sounds play all the same.
    EXPECT_EQ(NewSounds(), (std::vector<int>{10, 11}));
    EXPECT_FLOAT_EQ(wallet_->_money, 99.99f);
    EXPECT_FALSE(spells_->_meteorActive);
    EXPECT_EQ(Text(meteor), "100");

    wallet_->_money = 100.9f;
    meteor->SpellButtonActive();
    EXPECT_NEAR(wallet_->_money, 0.9f, 1e-4);
    EXPECT_TRUE(spells_->_meteorActive);
    EXPECT_EQ(Qty(SpellsWrapper::kMeteor), 0);  // bought and cast at once
    EXPECT_EQ(Text(meteor), "100");
    EXPECT_TRUE(Block(meteor).activeSelf());  // 0.9 left

    // Bought by another way than its button (no refresh after the press): the money
    // change refreshes the tag on the stock the cast left, never a "Free" for a spent charge.
    wallet_->_money = 500;
    spells_->UseMeteor(100);
    EXPECT_NEAR(wallet_->_money, 400, 1e-4);
    EXPECT_EQ(Qty(SpellsWrapper::kMeteor), 0);
    EXPECT_EQ(Text(meteor), "100");
}

TEST_F(SpellCastTest, ChargesInStockCastFreeAndTheButtonSaysSoUntilTheLastIsUsed) {
    spellButton* stun = MakeButton(SpellsWrapper::kStun, 400);
    wallet_->_money = 10;
    Frame();
    SetQty(SpellsWrapper::kStun, 2);
    stun->SpellButtonActive();
    EXPECT_EQ(Qty(SpellsWrapper::kStun), 1);
    EXPECT_FLOAT_EQ(wallet_->_money, 10);
    EXPECT_EQ(Text(stun), "Free");
    // While free the block image is left as it was (shown: 10 is short of 400).
    EXPECT_TRUE(Block(stun).activeSelf());
    wallet_->SetMoney(1000);  // a money change refreshes the tag
    EXPECT_EQ(Text(stun), "Free");
    EXPECT_TRUE(Block(stun).activeSelf());

    stun->SpellButtonActive();
    EXPECT_EQ(Qty(SpellsWrapper::kStun), 0);
    EXPECT_FLOAT_EQ(wallet_->_money, 1010);
    EXPECT_EQ(Text(stun), "400");
    EXPECT_FALSE(Block(stun).activeSelf());
    EXPECT_EQ(stun_->TriggerCount("show"), 2);
}

TEST_F(SpellCastTest, AMarkerOutBlocksItsSpellAndAFreeChargeWaitsInStock) {
    spellButton* mine = MakeButton(SpellsWrapper::kMine, 200);
    wallet_->_money = 500;
    Frame();
    mine->SpellButtonActive();  // bought: the marker is out
    EXPECT_TRUE(spells_->isActiveMine);
    EXPECT_FLOAT_EQ(wallet_->_money, 300);
    mine->SpellButtonActive();  // nothing while it is out
    EXPECT_FLOAT_EQ(wallet_->_money, 300);
    EXPECT_EQ(Qty(SpellsWrapper::kMine), 0);
    spells_->AdsSpells(SpellsWrapper::kMine);
    EXPECT_EQ(Qty(SpellsWrapper::kMine), 1);
    EXPECT_EQ(Text(mine), "200");  // until the next refresh
    mine->SpellButtonActive();
    EXPECT_EQ(Text(mine), "Free");
    EXPECT_EQ(Qty(SpellsWrapper::kMine), 1);
}

TEST_F(SpellCastTest, SingleSpellButtonsCastAtTheirPriceWithoutSoundOrRefresh) {
    wallet_->_money = 1000;
    // Each adds its button to an object and says how to press it.
    using Attach = std::function<std::function<void()>(GameObject&)>;
    struct Case {
        const char* name;
        int id;
        Attach attach;
    };
    const Case cases[] = {
        {"Meteor", SpellsWrapper::kMeteor,
         [](GameObject& o) -> std::function<void()> {
             auto* b = o.AddComponent<Meteor>();
             return [b] { b->SpellMeteor(); };
         }},
        {"MineButton", SpellsWrapper::kMine,
         [](GameObject& o) -> std::function<void()> {
             auto* b = o.AddComponent<MineButton>();
             return [b] { b->SpellMine(); };
         }},
        {"PoisonButton", SpellsWrapper::kPoison,
         [](GameObject& o) -> std::function<void()> {
             auto* b = o.AddComponent<PoisonButton>();
             return [b] { b->SpellPoison(); };
         }},
        {"StunButton", SpellsWrapper::kStun,
         [](GameObject& o) -> std::function<void()> {
             auto* b = o.AddComponent<StunButton>();
             return [b] { b->SpellStun(); };
         }},
    };
    float money = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::Create(c.name);
        auto* info = o->AddComponent<ButtonInfo>();
        info->price = 100;
        auto* label = GameObject::Create("Price", o)->AddComponent<Label>();
        info->_priceDisplayText = label;
        const std::function<void()> press = c.attach(*o);
        Frame();
        SetQty(c.id, 1);
        label->text = "untouched";
        press();
        EXPECT_EQ(Qty(c.id), 0);  // cast from stock, and the tag is left as it was
        EXPECT_EQ(label->text, "untouched");
        EXPECT_FLOAT_EQ(wallet_->_money, money);
        press();  // bought at the tag's price (mine and poison: their marker is out)
        if (c.id != SpellsWrapper::kMine && c.id != SpellsWrapper::kPoison) money -= 100;
        EXPECT_FLOAT_EQ(wallet_->_money, money);
    }
    EXPECT_TRUE(NewSounds().empty());
}

TEST_F(SpellCastTest, AMeteorCastRestartsTheShowersFifteenSeconds) {
    SetQty(SpellsWrapper::kMeteor, 2);
    spells_->UseMeteor(0);
    RunFor(10);
    spells_->UseMeteor(0);
    RunFor(14.9);
    EXPECT_TRUE(meteor_->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(meteor_->activeSelf());
    EXPECT_FALSE(spells_->_meteorActive);
}

TEST_F(SpellCastTest, EachStunCastHidesTheTurretsTwentyFiveSecondsLater) {
    SetQty(SpellsWrapper::kStun, 2);
    spells_->UseStun(0);
    RunFor(10);
    spells_->UseStun(0);
    RunFor(14.9);
    EXPECT_TRUE(stun_->gameObject().activeSelf());
    RunFor(0.2);
    // The first cast's routine ends the turrets, though the second was cast 15 s ago.
    EXPECT_FALSE(stun_->gameObject().activeSelf());
    EXPECT_EQ(stun_->TriggerCount("hide"), 1);
    RunFor(10);
    EXPECT_EQ(stun_->TriggerCount("hide"), 2);
}

TEST_F(SpellCastTest, TheIceStopsTwentyFiveSecondsAfterItsCast) {
    SetQty(SpellsWrapper::kIce, 1);
    spells_->UseIce(0);
    RunFor(24.9);
    EXPECT_TRUE(ice_->isPlaying());
    RunFor(0.2);
    EXPECT_FALSE(ice_->isPlaying());
}

}  // namespace
}  // namespace kw

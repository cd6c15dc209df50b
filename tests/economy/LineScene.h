/*
 * Builds the object graph around one warrior line and hands tests raw pointers to its parts. The
 * constructor prepares the saved game and the shared objects, MakeLine then wires a line but
 * leaves it inactive, and Wake activates it and runs one frame. A test can therefore still change
 * fields between MakeLine and Wake. The saved game, the world and the static registry are shared
 * state, and the registry is reset both before and after each test.
 */
#pragma once
// A warrior line built in code for the tests of the line controller and rampage: a fresh
// saved game (first-run grant already given), a world, a wallet, a shop window, a recruit
// panel and one line of warriors with a short stat table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/WarriorAttack_1.h"
#include "battle/warriorLevel.h"
#include "economy/AddWarriors.h"
#include "economy/ButtonInfo.h"
#include "economy/Wallet.h"
#include "economy/WarriorsCoreUpgrade.h"
#include "flow/WindowsUI.h"
#include "host/core/GameObject.h"
#include "host/core/Reflection.h"
#include "host/core/World.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "support/TempStore.h"

namespace kw::test {

struct Row {
    int health;
    int attack;
    float interval;
};

// One warrior of the line: its number, group, saved level, recruitment.
struct LineWarrior {
    int id;
    int group;
    // The defaults describe a recruited warrior that is not promoted; {40, 0, 1} is warrior 40 of
    // group 0 at level 1.
    int level = 0;
    int enable = 1;
};

class LineScene : public ::testing::Test {
protected:
    LineScene() {
        // The members are already constructed when this runs. It clears statics that an earlier
        // test from another fixture may have left, before any component here wakes and reads them.
        StaticRegistry::ResetAll();
        // Has to be stored before the wallet is created, or the first-run grant would add to the
        // balance.
        store_.store().SetInt("firstStart", 1);
        wallet_ = GameObject::Create("Wallet")->AddComponent<Wallet>();
        shop_ = GameObject::Create("Shop");
        shop_->SetActive(false);
        windows_ = GameObject::Create("Windows")->AddComponent<WindowsUI>();
        windows_->ShopWindow = {shop_};
        recruits_ = GameObject::Create("Recruits")->AddComponent<AddWarriors>();
    }
    ~LineScene() override { StaticRegistry::ResetAll(); }

    void Frame(double dt = 1.0 / 60.0) { world_.Frame(dt, 0); }
    float Money() const { return wallet_->_money; }
    // Wallet::SetMoney takes a change, not a balance, so the difference is passed: with 100 in the
    // wallet, SetMoney(900) here adds 800.
    void SetMoney(float money) { wallet_->SetMoney(money - wallet_->_money); }

    // Builds line `lineId` (not yet awake until Wake): rows, warriors, labels, button.
    WarriorsCoreUpgrade* MakeLine(int lineId, const std::vector<Row>& rows,
                                  const std::vector<LineWarrior>& warriors) {
        GameObject* o = GameObject::Create("Line" + std::to_string(lineId));
        o->SetActive(false);  // wired before it wakes, as a scene file does
        auto* line = o->AddComponent<WarriorsCoreUpgrade>();
        line->id = lineId;
        for (size_t i = 0; i < rows.size(); ++i) {
            auto* r = GameObject::Create("Row" + std::to_string(i))->AddComponent<warriorLevel>();
            r->Health = rows[i].health;
            r->Attack = rows[i].attack;
            r->AttackTimer = rows[i].interval;
            line->_warriorLevel.push_back(r);
        }
        for (const LineWarrior& w : warriors) {
            GameObject* wo = GameObject::Create("W" + std::to_string(w.id));
            // Each warrior is inactive while its id, group and level are filled in, then wakes at
            // once. All warriors are thus awake before the line, which waits for Wake.
            wo->SetActive(false);
            auto* warrior = wo->AddComponent<WarriorAttack_1>();
            warrior->id = w.id;
            warrior->groupId = w.group;
            warrior->warriorLevel = w.level;
            warrior->warriorEnable = w.enable;
            wo->SetActive(true);
            line->_warriors.push_back(warrior);
            warriors_.push_back(warrior);
        }
        priceA_ = GameObject::Create("PriceA")->AddComponent<Label>();
        priceB_ = GameObject::Create("PriceB")->AddComponent<Label>();
        level_ = GameObject::Create("LevelLabel")->AddComponent<Label>();
        block_ = GameObject::Create("AdsBlock");
        wrapper_ = GameObject::Create("PriceWrapper");
        face_ = GameObject::Create("Face")->AddComponent<Image>();
        GameObject* infoObject = GameObject::Create("Info");
        // Held inactive so that _blockImage is set when the component wakes.
        infoObject->SetActive(false);
        info_ = infoObject->AddComponent<ButtonInfo>();
        info_->_blockImage = GameObject::Create("InfoBlock");
        infoObject->SetActive(true);
        line->priceDisplayText = {priceA_, priceB_};
        line->levelDisplayText = level_;
        line->adsBlockImage = block_;
        line->priceWrapper = wrapper_;
        line->button = face_;
        line->buttonSprite = {"buy", "locked"};
        line->_buttonInfo = info_;
        // Wake acts on the line stored here. A second MakeLine call replaces this pointer and
        // those to the labels, images and markers, while warriors_ keeps growing.
        lineObject_ = o;
        return line;
    }
    // Needs a preceding MakeLine, since lineObject_ is null until then. The frame lets the line's
    // start work finish before the test looks at it.
    void Wake() {
        lineObject_->SetActive(true);
        Frame();
    }

    test::TempStore store_;
    World world_;
    Wallet* wallet_ = nullptr;
    GameObject* shop_ = nullptr;
    WindowsUI* windows_ = nullptr;
    AddWarriors* recruits_ = nullptr;
    // In the order the warriors were passed to MakeLine, so warriors_[0] is the first one given.
    std::vector<WarriorAttack_1*> warriors_;
    Label* priceA_ = nullptr;
    Label* priceB_ = nullptr;
    Label* level_ = nullptr;
    GameObject* block_ = nullptr;
    GameObject* wrapper_ = nullptr;
    Image* face_ = nullptr;
    ButtonInfo* info_ = nullptr;
    GameObject* lineObject_ = nullptr;
};

}  // namespace kw::test

/*
 * Builds a small battle screen in memory and hands the test direct pointers to its components,
 * labels and windows. Build creates the object tree, fills the components' reference fields by
 * hand, and returns the pointers grouped in one struct. A test then calls the components through
 * those pointers and reads the labels and panels they change. The World passed in has to outlive
 * the use of the pointers, because the struct keeps nothing alive. Keys that components read on
 * waking must be in the store before Build is called.
 */
#pragma once
// The battle screen's flow pieces built in code: the menu with its sound effects, the
// HUD with its windows, the player record, the wallet and, if asked, the tutorial. Every
// component wakes once the whole scene is in place, as a loaded scene does.

#include <string>
#include <vector>

#include "battle/PlayerData.h"
#include "economy/Wallet.h"
#include "flow/AudioManager.h"
#include "flow/GameUI.h"
#include "flow/MenuUI.h"
#include "flow/Tutorial.h"
#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/ui/InputField.h"
#include "host/ui/Label.h"

namespace kw::test {

// Copies are shallow: each one points at the same objects, and dropping one destroys nothing in
// the scene.
struct FlowTestScene {
    MenuUI* menu = nullptr;
    AudioManager* audio = nullptr;
    std::vector<SoundSource*> sfx;  // by number, 0 to 12
    GameObject* menuWrapper = nullptr;
    GameObject* hud = nullptr;
    GameObject* pauseButton = nullptr;
    std::vector<GameObject*> infoLevel;  // [0] menu panel, [1] play panel
    std::vector<Label*> recordLabels;
    InputField* name = nullptr;

    GameUI* ui = nullptr;
    Label* levelLabel = nullptr;
    Label* deadLevelLabel = nullptr;
    Label* moneyLabel = nullptr;
    Label* gemLabel = nullptr;
    GameObject* deadWindow = nullptr;
    GameObject* pauseWindow = nullptr;
    GameObject* winnerWindow = nullptr;
    GameObject* x2Button = nullptr;
    std::vector<GameObject*> buttonsLoading;  // [0] buttons, [1] loading notice

    PlayerData* player = nullptr;
    Wallet* wallet = nullptr;
    // Null, like hand and skip below, unless Build was called with withTutorial set.
    Tutorial* tutorial = nullptr;
    GameObject* hand = nullptr;
    GameObject* skip = nullptr;

    // The active flag sets only the panel's own state. A panel under a hidden window can be active
    // by itself and still not show, so tests check activeSelf.
    static GameObject* Panel(const std::string& name, GameObject* parent, bool active = true) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(active);
        return o;
    }
    // Returns the component, not the object made for it; the object is reached through
    // gameObject().
    template <class T>
    static T* Add(const std::string& name, GameObject* parent) {
        return GameObject::Create(name, parent)->AddComponent<T>();
    }

    static FlowTestScene Build(World& world, bool withTutorial) {
        FlowTestScene s;
        // Has to come before the first AddComponent. Outside a batch a component wakes as soon as
        // it is added, which here would be before its labels and panels are assigned. The batch
        // lasts until Build returns.
        World::AwakeBatch batch(world);
        GameObject* menuObject = GameObject::Create("Menu");
        s.menu = menuObject->AddComponent<MenuUI>();
        s.audio = menuObject->AddComponent<AudioManager>();
        // The struct's list and the manager's table are filled in step, so index 7 is the same
        // source, Sfx7, in both.
        for (int i = 0; i < AudioManager::kSfxCount; ++i) {
            auto* source = Add<SoundSource>("Sfx" + std::to_string(i), menuObject);
            source->clip = "sfx" + std::to_string(i);
            s.sfx.push_back(source);
            s.audio->Sfx.emplace_back(source);
        }
        GameObject* canvas = GameObject::Create("Canvas");
        s.menuWrapper = Panel("MenuWrapper", canvas);
        s.hud = Panel("HUD", canvas, false);
        s.pauseButton = Panel("PauseButton", canvas, false);
        // A braced list is evaluated from left to right, so Info0 is created before Info1 and the
        // indices match the names. Info0 starts hidden and Info1 shown.
        s.infoLevel = {Panel("Info0", canvas, false), Panel("Info1", canvas)};
        s.recordLabels = {Add<Label>("Record0", canvas), Add<Label>("Record1", canvas)};
        s.name = Add<InputField>("Name", canvas);
        s.menu->MenuUIWrapper = s.menuWrapper;
        s.menu->GameUIWrapper = s.hud;
        s.menu->_pauseButton = s.pauseButton;
        for (GameObject* o : s.infoLevel) s.menu->PlayerInfoLevel.emplace_back(o);
        for (Label* l : s.recordLabels) s.menu->RecordLevelDisplayText.emplace_back(l);
        s.menu->_usernameText = s.name;

        s.player = GameObject::Create("Player")->AddComponent<PlayerData>();
        s.wallet = GameObject::Create("Wallet")->AddComponent<Wallet>();
        if (withTutorial) {
            GameObject* t = GameObject::Create("Tutorial");
            s.tutorial = t->AddComponent<Tutorial>();
            s.hand = Panel("Hand", t);
            s.skip = Panel("Skip", t);
            s.tutorial->pointerImage = s.hand;
            s.tutorial->_skipButton = s.skip;
        }

        GameObject* hudObject = GameObject::Create("GameUI", canvas);
        s.ui = hudObject->AddComponent<GameUI>();
        s.levelLabel = Add<Label>("Level", hudObject);
        s.deadLevelLabel = Add<Label>("DeadLevel", hudObject);
        s.moneyLabel = Add<Label>("Money", hudObject);
        s.gemLabel = Add<Label>("Gems", hudObject);
        s.deadWindow = Panel("DeadWindow", hudObject, false);
        s.pauseWindow = Panel("PauseWindow", hudObject, false);
        s.winnerWindow = Panel("WinnerWindow", hudObject, false);
        // X2 and the two panels below are active or hidden on their own account, while their
        // parent window starts hidden.
        s.x2Button = Panel("X2", s.winnerWindow);
        s.buttonsLoading = {Panel("Buttons", s.winnerWindow),
                            Panel("Loading", s.winnerWindow, false)};
        s.ui->_levelDisplayText = s.levelLabel;
        s.ui->_levelDeadDisplayText = s.deadLevelLabel;
        s.ui->_MoneyDisplayText = s.moneyLabel;
        s.ui->gemDispalyText = s.gemLabel;
        s.ui->DeadWindow = s.deadWindow;
        s.ui->PauseWindow = s.pauseWindow;
        s.ui->WinnerWindow = s.winnerWindow;
        s.ui->adsX2WinMoneyButton = s.x2Button;
        for (GameObject* o : s.buttonsLoading) s.ui->_ButtonsLoading.emplace_back(o);
        return s;
    }

    // Plays of every sound effect, by number.
    std::vector<size_t> SfxPlays() const {
        // A snapshot of counts: take one before and one after an action, and the entry that grew
        // is the number of the effect that played.
        std::vector<size_t> out;
        for (SoundSource* source : sfx) out.push_back(source->Plays().size());
        return out;
    }
};

}  // namespace kw::test

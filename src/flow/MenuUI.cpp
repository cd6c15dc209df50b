/*
 * Runs the menu and the change to play. Awake clears the shared IsGame flag and looks up the
 * scene's objects, Start fills in the saved values and may go straight into play, and StartGame
 * swaps the menu for the HUD. The lookups belong in Awake because Start can already call
 * StartGame, which uses the chest and the audio manager. Which way things go depends on whether
 * the keys "NextLevel", "username" and "TutorialUI" exist in Prefs, not on what they hold.
 */
#include "flow/MenuUI.h"

#include <cstdint>
#include <string>

#include "battle/PlayerData.h"
#include "flow/AudioManager.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/TraceWriter.h"
#include "host/ui/InputField.h"
#include "host/ui/Label.h"
#include "spells/AdsButton.h"
#include "spells/RandomChest.h"

namespace kw {

bool MenuUI::IsGame = false;
KW_STATIC(MenuUI, IsGame)

void MenuUI::Awake() {
    // The flag is static and outlives the scene, so without this a reloaded menu would begin with
    // play still on.
    IsGame = false;
    ShowInfoLevel(0);
    _audioManager = GetComponent<AudioManager>();
    _playerData = FindObjectOfType<PlayerData>();
    _randomChest = FindObjectOfType<RandomChest>();
}

void MenuUI::Start() {
    // The screen's never-sleep mode is switched on here; the engine has no such call yet.
    if (PlayerData* player = _playerData.Get()) {
        // Widened to 64 bits before the 1 is added: a stored 0 shows "1", and 2147483647 shows
        // "2147483648" instead of overflowing.
        const std::string record = std::to_string(int64_t{player->recordLevel} + 1);
        for (const Ref<Label>& label : RecordLevelDisplayText) {
            if (Label* l = label.Get()) l->text = record;
        }
    } else {
        log::Warning("MenuUI: no PlayerData in the scene, the record level is not shown");
    }
    // A restart straight into play, or the next level, skips the menu.
    if (Prefs::HasKey("NextLevel")) {
        StartGame();
        // The request holds for one load only; if the key stayed, the menu would be skipped on
        // each later load too.
        Prefs::DeleteKey("NextLevel");
    }
    if (Prefs::HasKey("username")) {
        if (InputField* field = _usernameText.Get()) {
            field->SetText(Prefs::GetString("username"));
        } else {
            log::Warning("MenuUI: _usernameText is not set, the saved name is not shown");
        }
    }
}

void MenuUI::StartGame() {
    // Until the tutorial is over it turns play on itself when it ends.
    if (Prefs::HasKey("TutorialUI")) IsGame = true;
    if (RandomChest* chest = _randomChest.Get()) chest->StartChestTimer();
    if (GameObject* o = _pauseButton.Get()) o->SetActive(true);
    if (AudioManager* audio = _audioManager.Get()) {
        audio->SFXPlay(7);
    } else {
        log::Warning("MenuUI: no AudioManager on the menu's object, the start sound is skipped");
    }
    if (GameObject* o = GameUIWrapper.Get()) o->SetActive(true);
    if (GameObject* o = MenuUIWrapper.Get()) o->SetActive(false);
    ShowInfoLevel(1);
    // 1, or 2 while the speed bonus runs.
    Time::SetTimeScale(AdsButton::TimeScaleValue);
    // isGame can be false here: during the tutorial the HUD is already up while play itself is
    // still off.
    if (TraceWriter* t = Trace()) t->Event("startGame", {{"isGame", IsGame}});
}

void MenuUI::SaveUserName() {
    if (InputField* field = _usernameText.Get()) {
        Prefs::SetString("username", field->text);
    } else {
        log::Warning("MenuUI: _usernameText is not set, no name to save");
    }
}

void MenuUI::SaveUserName(const std::string& typed) {
    Prefs::SetString("username", typed);
}

void MenuUI::ShowInfoLevel(size_t shown) {
    // Checked before any indexing, since Awake calls this whatever the scene file supplied.
    if (PlayerInfoLevel.size() < 2) {
        log::Warning(log::Cat("MenuUI: PlayerInfoLevel needs 2 entries, has ",
                              PlayerInfoLevel.size(), "; the level panels stay as they are"));
        return;
    }
    // Works for 0 and 1 only: 0 gives 1 and 1 gives 0, but 2 would wrap round to a huge unsigned
    // index.
    const size_t hidden = 1 - shown;
    if (GameObject* o = PlayerInfoLevel[hidden].Get()) o->SetActive(false);
    if (GameObject* o = PlayerInfoLevel[shown].Get()) o->SetActive(true);
}

std::optional<ContentProblem> MenuUI::CheckContent() const {
    // Only the count is checked; an entry that is not set passes, and ShowInfoLevel skips it.
    if (PlayerInfoLevel.size() < 2) {
        return ContentProblem{"PlayerInfoLevel", log::Cat("needs 2 entries (menu, play), got ",
                                                          PlayerInfoLevel.size())};
    }
    return std::nullopt;
}

void MenuUI::Reflect(TypeBuilder& t) {
    t.Field("_pauseButton", &MenuUI::_pauseButton);
    t.Field("GameUIWrapper", &MenuUI::GameUIWrapper);
    t.Field("MenuUIWrapper", &MenuUI::MenuUIWrapper);
    t.Field("PlayerInfoLevel", &MenuUI::PlayerInfoLevel);
    t.Field("RecordLevelDisplayText", &MenuUI::RecordLevelDisplayText);
    t.Field("_usernameText", &MenuUI::_usernameText);
    t.Method("StartGame", &MenuUI::StartGame);
    // The name is overloaded, so the cast has to pick the version that takes the typed text.
    t.Method("SaveUserName",
             static_cast<void (MenuUI::*)(const std::string&)>(&MenuUI::SaveUserName));
}

KW_COMPONENT(MenuUI)

}  // namespace kw

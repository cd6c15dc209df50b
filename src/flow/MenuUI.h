#pragma once
// The main menu and the switch from menu to play: shows the record level, keeps the
// player's name and starts play (the play button, a continue, or a reload that was asked
// to skip the menu).

#include <optional>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class AudioManager;
class InputField;
class Label;
class PlayerData;
class RandomChest;

class MenuUI : public Component {
public:
    // Play is on: the wave director spawns and the catapults fire. Cleared when the menu
    // is created.
    static bool IsGame;

    // The pause button, shown when play starts.
    Ref<GameObject> _pauseButton;
    // The in-game HUD, shown when play starts.
    Ref<GameObject> GameUIWrapper;
    // The main menu, hidden when play starts.
    Ref<GameObject> MenuUIWrapper;
    // Level panels: entry 0 shown with the menu, entry 1 during play.
    std::vector<Ref<GameObject>> PlayerInfoLevel;
    // The labels that show the record level (+ 1).
    std::vector<Ref<Label>> RecordLevelDisplayText;
    // The player's name.
    Ref<InputField> _usernameText;

    // Hides the menu, shows the HUD and turns play on once the tutorial is over.
    void StartGame();
    // Stores the name field's text under "username".
    void SaveUserName();
    // The name field's end-of-editing binding: stores the text it hands over (its own text).
    void SaveUserName(const std::string& typed);

    void Awake() override;
    void Start() override;
    // PlayerInfoLevel needs its two entries.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    // Shows entry `shown` of PlayerInfoLevel and hides the other.
    void ShowInfoLevel(size_t shown);

    Ref<PlayerData> _playerData;
    Ref<AudioManager> _audioManager;
    // The gold chest, whose chain of chests starts with each game.
    Ref<RandomChest> _randomChest;
};

}  // namespace kw

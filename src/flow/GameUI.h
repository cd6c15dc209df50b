#pragma once
// The in-game HUD (level, money, gems), the pause, death and level-reward windows, and
// every scene change of the loop: restart, next level and back to the base screen.

#include <optional>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Label;
class PlayerData;
class QuestManager;
class Wallet;

class GameUI : public Component {
public:
    // The restart counter, from 1; kept in the store under "gameCouner".
    static int gameCouner;

    // The current level, shown as level + 1.
    Ref<Label> _levelDisplayText;
    // The death window's level line.
    Ref<Label> _levelDeadDisplayText;
    // Money.
    Ref<Label> _MoneyDisplayText;
    // Gems.
    Ref<Label> gemDispalyText;
    // The reward window's x2-money advert button.
    Ref<GameObject> adsX2WinMoneyButton;
    // The level-reward window.
    Ref<GameObject> WinnerWindow;
    // The death window.
    Ref<GameObject> DeadWindow;
    // The pause window.
    Ref<GameObject> PauseWindow;
    // The developer's "delete every save?" panel with its yes and no; optional.
    Ref<GameObject> DeleteSavesConfirm;
    // Entry 0: the window's buttons; entry 1: the loading notice shown while a scene loads.
    std::vector<Ref<GameObject>> _ButtonsLoading;

    // Paused.
    bool _isPause = false;
    // The reward window's money and gems, paid by NextLevel and BackToBuildWinner(1+).
    float _money = 0;
    int _gems = 0;

    // The base has fallen: the death window opens with the level reached.
    void PlayerDeath();
    // Toggles the pause (time scale 0) and its window.
    void PauseActive();
    // Reloads scene 0; id 1 starts the reloaded scene straight into play.
    void RestartGame(int id);
    // Loads the base screen (scene 1); id 1 or more pays the reward first.
    void BackToBuildWinner(int id);
    // Pays the reward and reloads scene 0 straight into play.
    void NextLevel();
    // After the x2-money advert: doubles the reward window's money.
    void AdsWinnerX2Money();
    // Opens the reward window with these amounts.
    void PlayerWinner(float money, int gems);
    // The pay-out: the reward window's money and gems into the wallet, then the level + 1.
    void WinnewSetMoneyGems();
    // Refreshes the money (truncated) and gem labels 2 s from now.
    void UpdateCurrencyText();
    // Adds to the restart counter and stores it.
    void AddGameCounter(int value);
    // Deletes every saved key; the running game keeps its values until their next change.
    void DeleteAllSaves();
    // The developer's delete button: asks first (shows DeleteSavesConfirm); only in a
    // developer run.
    void AskDeleteAllSaves();
    // The panel's yes: deletes every saved key and closes the panel; only in a developer run.
    void ConfirmDeleteAllSaves();
    // The panel's no: closes it, nothing deleted.
    void CancelDeleteAllSaves();

    // The money label after a money change: rounded half away from zero, no decimals, every
    // digit; NaN reads 0 and an infinity the end of the int range. (At start and on a
    // refresh the label shows Wallet::GetMoney, truncated.)
    static std::string RoundedMoneyText(float money);

    void Awake() override;
    void Start() override;
    // _ButtonsLoading needs its two entries.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    Routine RefreshCurrencyLater();
    void ShowLevel();
    void ShowMoneyTruncated();
    void ShowGems();
    void ShowLoadingNotice();

    Ref<PlayerData> _playerData;
    Ref<Wallet> _wallet;
    Ref<QuestManager> _questManager;
};

}  // namespace kw

/*
 * Keeps the HUD labels in step with the wallet and the player data, switches the pause and result
 * windows, and leads from one scene to the next. Awake finds the wallet; Start finds the rest,
 * paints the labels once and then subscribes to change events. A reward is first parked in _money
 * and _gems by PlayerWinner, may be doubled there, and reaches the wallet only through
 * WinnewSetMoneyGems. The methods that change scene call SaveBeforeSceneChange ahead of LoadScene.
 */
#include "flow/GameUI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "battle/PlayerData.h"
#include "battle/QuestManager.h"
#include "economy/SaveTimers.h"
#include "economy/Wallet.h"
#include "host/core/GameObject.h"
#include "host/core/IntRange.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/platform/Application.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/TraceWriter.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Label.h"
#include "services/FirebaseAnalyticsController.h"
#include "services/LevelAnalytics.h"
#include "services/interstitialScenes.h"
#include "spells/AdsButton.h"

namespace kw {
namespace {

// Build indices of the loop: the battle (restart, next level, continue) and the base screen.
constexpr int kBattleScene = 0;
constexpr int kBaseScene = 1;

// An unset reference is skipped silently, so optional windows can stay empty; SetText treats
// labels the same way.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->text = text;
}

// From this level index on, restarting a level or moving on to the next shows an
// interstitial advert.
constexpr int32_t kFirstInterstitialLevel = 3;

// The level is an index from 0: index 2, displayed as level 3, shows no advert, while index 3,
// displayed as level 4, does. Without player data no advert is requested.
void ShowInterstitialFrom(const Ref<PlayerData>& playerData) {
    const PlayerData* player = playerData.Get();
    if (!player || player->level < kFirstInterstitialLevel) return;
    if (interstitialScenes* ads = interstitialScenes::Instance.Get()) {
        ads->showAutoAd();
    } else {
        log::Warning("GameUI: no interstitialScenes, no interstitial shows");
    }
}

}  // namespace

int GameUI::gameCouner = 1;
KW_STATIC(GameUI, gameCouner)

void GameUI::Awake() {
    _wallet = FindObjectOfType<Wallet>();
    // Written only when the key is absent, so a stored value survives, even 0.
    if (!Prefs::HasKey("tutorial")) Prefs::SetInt("tutorial", 1);
    gameCouner = Prefs::GetInt("gameCouner", 1);
}

void GameUI::Start() {
    _playerData = FindObjectOfType<PlayerData>();
    _questManager = FindObjectOfType<QuestManager>();
    // Painted here so that the labels are right before the first change event arrives.
    ShowLevel();
    ShowMoneyTruncated();
    ShowGems();

    // The listeners capture a Ref and resolve it at each event, so an object that is gone is
    // skipped instead of being reached through a dangling pointer.
    const Ref<GameUI> self(this);
    if (Wallet* wallet = _wallet.Get()) {
        wallet->GemsChange.AddListener([self](int gems) {
            if (GameUI* ui = self.Get()) SetText(ui->gemDispalyText, std::to_string(gems));
        });
        wallet->MoneyChange.AddListener([self](float money) {
            if (GameUI* ui = self.Get()) SetText(ui->_MoneyDisplayText, RoundedMoneyText(money));
        });
    } else {
        log::Warning("GameUI: no Wallet in the scene, the money and gem labels stay as they are");
    }
    if (PlayerData* player = _playerData.Get()) {
        player->LevelChange.AddListener([self](int) {
            if (GameUI* ui = self.Get()) ui->ShowLevel();
        });
    } else {
        log::Warning("GameUI: no PlayerData in the scene, the level label stays as it is");
    }
}

void GameUI::ShowLevel() {
    if (PlayerData* player = _playerData.Get()) {
        // Widened to 64 bits before 1 is added, so even the largest 32-bit level cannot overflow.
        SetText(_levelDisplayText, std::to_string(int64_t{player->level} + 1));
    }
}

void GameUI::ShowMoneyTruncated() {
    if (Wallet* wallet = _wallet.Get()) {
        SetText(_MoneyDisplayText, std::to_string(wallet->GetMoney()));
    }
}

void GameUI::ShowGems() {
    if (Wallet* wallet = _wallet.Get()) SetText(gemDispalyText, std::to_string(wallet->GetGems()));
}

// Rounds where ShowMoneyTruncated cuts off: 2.5 becomes "3" and -2.5 becomes "-3". An amount such
// as -0.4 rounds to negative zero, which the zero test turns into a plain "0".
std::string GameUI::RoundedMoneyText(float money) {
    // NaN and the infinities are taken out first, because "%.0f" would print them as words.
    if (std::isnan(money)) return "0";
    if (std::isinf(money)) {
        return std::to_string(money > 0 ? std::numeric_limits<int>::max()
                                        : std::numeric_limits<int>::min());
    }
    const double rounded = std::round(static_cast<double>(money));  // halves away from zero
    if (rounded == 0) return "0";                                   // never "-0"
    // The largest finite float has 39 digits before the point, so the text fits with its sign and
    // terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

void GameUI::PlayerDeath() {
    // A running speed bonus stops speeding the game; its mark stays until its time is out.
    AdsButton::TimeScaleValue = 1;
    Time::SetTimeScale(1);
    // Stays 0 when there is no player data, and that 0 is still sent to analytics and to the
    // trace.
    int64_t shownLevel = 0;
    if (PlayerData* player = _playerData.Get()) {
        shownLevel = int64_t{player->level} + 1;
        SetText(_levelDeadDisplayText, "Level " + std::to_string(shownLevel));
    } else {
        log::Warning("GameUI: no PlayerData, the death window shows no level");
    }
    Show(DeadWindow, true);
    // The level reached (level + 1) goes to both analytics services.
    FirebaseAnalyticsController::Instance().EventLevelStart(std::to_string(shownLevel));
    LevelAnalytics::GameLevel(static_cast<int>(shownLevel));
    if (TraceWriter* t = Trace()) t->Event("deathWindow", {{"level", shownLevel}});
}

// Serves both pausing and resuming: the flag is flipped first, then the window and the time scale
// follow its new value.
void GameUI::PauseActive() {
    _isPause = !_isPause;
    Show(PauseWindow, _isPause);
    // A question left open is not waiting in the next pause.
    if (!_isPause) Show(DeleteSavesConfirm, false);
    // Resuming goes back to double speed while the speed bonus runs.
    Time::SetTimeScale(_isPause ? 0.0f : AdsButton::TimeScaleValue);
    if (TraceWriter* t = Trace()) t->Event("pause", {{"paused", _isPause}});
}

void GameUI::RestartGame(int id) {
    // A pause leaves the time scale at 0; it is put back so that the freeze does not carry over
    // into the reloaded scene.
    Time::SetTimeScale(1);
    // Any other id leaves a flag that is already stored as it is.
    if (id == 1) Prefs::SetInt("NextLevel", 1);
    AddGameCounter(1);
    SaveTimers::SaveBeforeSceneChange("GameUI");
    ShowInterstitialFrom(_playerData);
    if (TraceWriter* t = Trace()) t->Event("restart", {{"id", id}, {"gameCouner", gameCouner}});
    SceneManager::LoadScene(kBattleScene);
}

// With id 0 or less the parked money, the gems and the level rise are all skipped. Unlike
// NextLevel, this path sets no "NextLevel" flag and requests no interstitial.
void GameUI::BackToBuildWinner(int id) {
    ShowLoadingNotice();
    Time::SetTimeScale(1);
    SaveTimers::SaveBeforeSceneChange("GameUI");
    if (id >= 1) WinnewSetMoneyGems();
    if (TraceWriter* t = Trace()) t->Event("backToBase", {{"id", id}});
    SceneManager::LoadScene(kBaseScene);
}

// The pay-out has to come before the advert check. Finishing index 2 raises it to 3, so this move
// already shows an advert, while a restart at index 2 does not.
void GameUI::NextLevel() {
    ShowLoadingNotice();
    WinnewSetMoneyGems();
    Prefs::SetInt("NextLevel", 1);
    SaveTimers::SaveBeforeSceneChange("GameUI");
    // The pay-out has raised the level: the raised index decides.
    ShowInterstitialFrom(_playerData);
    if (TraceWriter* t = Trace()) t->Event("nextLevel");
    SceneManager::LoadScene(kBattleScene);
}

// Wallet and level are handled apart, so a missing one does not hold back the other. The parked
// amounts are kept after payment, so this must run once per reward.
void GameUI::WinnewSetMoneyGems() {
    if (Wallet* wallet = _wallet.Get()) {
        wallet->SetMoney(_money);
        wallet->SetGems(_gems);
    } else {
        log::Warning("GameUI: no Wallet, the reward is not paid");
    }
    if (PlayerData* player = _playerData.Get()) {
        player->SetLevel();
    } else {
        log::Warning("GameUI: no PlayerData, the level does not rise with the reward");
    }
}

// Nothing is paid yet; the amounts replace those parked before and wait for the player's choice.
void GameUI::PlayerWinner(float money, int gems) {
    Show(WinnerWindow, true);
    _money = money;
    _gems = gems;
}

// Works on the parked amount, so it belongs between PlayerWinner and the pay-out: 150 money
// becomes 300, and the gems stay as they were. Hiding the button keeps the same reward from being
// doubled again by another press.
void GameUI::AdsWinnerX2Money() {
    _money *= 2;
    if (QuestManager* quests = _questManager.Get()) {
        quests->AdsX2WinMoneyText();
    } else {
        log::Warning("GameUI: no QuestManager, the doubled reward text is not shown");
    }
    Show(adsX2WinMoneyButton, false);
}

void GameUI::UpdateCurrencyText() {
    StartRoutine(RefreshCurrencyLater());
}

// The caller does not wait for this. The wallet is read after the delay, so changes made in the
// meantime are included.
Routine GameUI::RefreshCurrencyLater() {
    co_await Wait(2.0f);
    ShowGems();
    ShowMoneyTruncated();
}

void GameUI::AddGameCounter(int value) {
    // Summed in 64 bits and then clamped, so a counter at 2147483647 stays there when 1 is added.
    gameCouner = SaturateToInt(int64_t{gameCouner} + value);
    Prefs::SetInt("gameCouner", gameCouner);
}

// Wipes at once; the question and the developer check are in the two methods below. gameCouner
// keeps its value in memory, so the next AddGameCounter stores it again.
void GameUI::DeleteAllSaves() {
    Prefs::DeleteAll();
    if (TraceWriter* t = Trace()) t->Event("deleteAllSaves");
}

void GameUI::AskDeleteAllSaves() {
    // A player's run has no way to wipe the saved game, whatever calls this.
    if (!Application::DeveloperMode()) {
        log::Warning("GameUI: deleting the saves is a developer control (--dev); nothing asked");
        return;
    }
    if (!DeleteSavesConfirm.Get()) {
        log::Warning("GameUI: no DeleteSavesConfirm panel; the saves stay, unasked");
        return;
    }
    Show(DeleteSavesConfirm, true);
}

void GameUI::ConfirmDeleteAllSaves() {
    // Closed before the developer check, so the panel goes away even when nothing is deleted.
    Show(DeleteSavesConfirm, false);
    // Checked again because this method is bound by name and can be called without the question
    // having been asked.
    if (!Application::DeveloperMode()) {
        log::Warning("GameUI: deleting the saves is a developer control (--dev); nothing deleted");
        return;
    }
    DeleteAllSaves();
}

void GameUI::CancelDeleteAllSaves() {
    Show(DeleteSavesConfirm, false);
}

// Taking the buttons away also keeps a second choice from being pressed while the scene loads.
// With too few entries only the notice is dropped; the callers still change the scene.
void GameUI::ShowLoadingNotice() {
    if (_ButtonsLoading.size() < 2) {
        log::Warning(log::Cat("GameUI: _ButtonsLoading needs 2 entries, has ",
                              _ButtonsLoading.size(), "; no loading notice"));
        return;
    }
    Show(_ButtonsLoading[0], false);
    Show(_ButtonsLoading[1], true);
}

// Only the count is checked; extra entries pass, and Show skips an entry that is unset.
std::optional<ContentProblem> GameUI::CheckContent() const {
    if (_ButtonsLoading.size() < 2) {
        return ContentProblem{
            "_ButtonsLoading",
            log::Cat("needs 2 entries (buttons, loading notice), got ", _ButtonsLoading.size())};
    }
    return std::nullopt;
}

void GameUI::Reflect(TypeBuilder& t) {
    t.Field("_levelDisplayText", &GameUI::_levelDisplayText);
    t.Field("_levelDeadDisplayText", &GameUI::_levelDeadDisplayText);
    t.Field("_MoneyDisplayText", &GameUI::_MoneyDisplayText);
    t.Field("gemDispalyText", &GameUI::gemDispalyText);
    t.Field("adsX2WinMoneyButton", &GameUI::adsX2WinMoneyButton);
    t.Field("WinnerWindow", &GameUI::WinnerWindow);
    t.Field("DeadWindow", &GameUI::DeadWindow);
    t.Field("PauseWindow", &GameUI::PauseWindow);
    t.Field("DeleteSavesConfirm", &GameUI::DeleteSavesConfirm);
    t.Field("_ButtonsLoading", &GameUI::_ButtonsLoading);
    t.Field("_isPause", &GameUI::_isPause);
    t.Field("_money", &GameUI::_money);
    t.Field("_gems", &GameUI::_gems);
    t.Method("PlayerDeath", &GameUI::PlayerDeath);
    t.Method("PauseActive", &GameUI::PauseActive);
    t.Method("RestartGame", &GameUI::RestartGame);
    t.Method("BackToBuildWinner", &GameUI::BackToBuildWinner);
    t.Method("NextLevel", &GameUI::NextLevel);
    t.Method("AdsWinnerX2Money", &GameUI::AdsWinnerX2Money);
    t.Method("WinnewSetMoneyGems", &GameUI::WinnewSetMoneyGems);
    t.Method("UpdateCurrencyText", &GameUI::UpdateCurrencyText);
    t.Method("AddGameCounter", &GameUI::AddGameCounter);
    t.Method("DeleteAllSaves", &GameUI::DeleteAllSaves);
    t.Method("AskDeleteAllSaves", &GameUI::AskDeleteAllSaves);
    t.Method("ConfirmDeleteAllSaves", &GameUI::ConfirmDeleteAllSaves);
    t.Method("CancelDeleteAllSaves", &GameUI::CancelDeleteAllSaves);
}

KW_COMPONENT(GameUI)

}  // namespace kw

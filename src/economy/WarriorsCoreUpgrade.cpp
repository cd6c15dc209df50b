/*
 * Sells levels of one line of warriors and keeps the line's button, labels and warrior stats in
 * step with them. Upgrade checks and charges the money, then UseUpgrade raises the level, promotes
 * the warriors of the current group, pushes the stat row of the new level to the enabled ones and
 * moves on to the next group. Progress is restored once by EnsureLoaded and saved as it changes.
 * The price follows from the level alone, while the button face also depends on the wallet and is
 * refreshed through its MoneyChange event. Rampage and healing work on the same warrior list.
 */
#include "economy/WarriorsCoreUpgrade.h"

#include <algorithm>
#include <limits>
#include <string>

#include "battle/WarriorAttack_1.h"
#include "battle/warriorLevel.h"
#include "economy/AddWarriors.h"
#include "economy/ButtonInfo.h"
#include "economy/Wallet.h"
#include "flow/WindowsUI.h"
#include "host/core/GameObject.h"
#include "host/core/IntRange.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"

namespace kw {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

// Also called from the price and upgrade methods, so a use before Awake works on saved values and
// not on the field defaults.
void WarriorsCoreUpgrade::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    currentLevel = Prefs::GetInt(Prefs::Key("currentLevel", id));
    // Below 0 the price would pay the player; such a saved level counts as the first.
    if (currentLevel < 0) {
        log::Warning(log::Cat("WarriorsCoreUpgrade ", id, ": saved level ", currentLevel,
                              " is below 0, taken as 0"));
        currentLevel = 0;
    }
    cycleCounter = Prefs::GetInt(Prefs::Key("cycleCounter", id));
    const std::string counterKey = Prefs::Key("counter", id);
    // A missing key leaves the field at the value it already has, unlike the plain reads above,
    // which overwrite it.
    if (Prefs::HasKey(counterKey)) counter = Prefs::GetInt(counterKey);
    const std::string enableKey = Prefs::Key("counterWarriorEnable", id);
    if (Prefs::HasKey(enableKey)) counterWarriorEnable = Prefs::GetInt(enableKey);
    _isprocess = Prefs::GetInt(Prefs::Key("_isprocessWarrior", id));
}

void WarriorsCoreUpgrade::Awake() {
    EnsureLoaded();
}

// Looks the wallet up again whenever the reference is empty, so a wallet that appears after Start
// is still found. May return null.
Wallet* WarriorsCoreUpgrade::FindWallet() {
    if (!_wallet.Get()) _wallet = FindObjectOfType<Wallet>();
    return _wallet.Get();
}

void WarriorsCoreUpgrade::Start() {
    EnsureLoaded();
    _warriorLenght = static_cast<int>(std::min<size_t>(_warriors.size(), kIntMax));
    if (!_windowsUI.Get()) _windowsUI = FindObjectOfType<WindowsUI>();
    if (!_addWarriors.Get()) _addWarriors = FindObjectOfType<AddWarriors>();
    if (Wallet* wallet = FindWallet()) {
        // Keeps a repeated Start from adding a second listener.
        if (!subscribed_) {
            subscribed_ = true;
            // The listener holds a Ref and tests it on each call instead of keeping a raw pointer
            // to this component. It ignores the new total it is given, because RefreshButtonFace
            // asks the wallet itself.
            wallet->MoneyChange.AddListener([self = Ref<WarriorsCoreUpgrade>(this)](float) {
                if (WarriorsCoreUpgrade* line = self.Get()) line->RefreshButtonFace();
            });
        }
    } else {
        log::Warning(log::Cat("WarriorsCoreUpgrade ", id, " on ", gameObject().Path(),
                              ": no Wallet in the scene, the line cannot be bought"));
    }
    RefreshButtonFace();
    // Gives warriors that are already enabled the stats of the restored level.
    CheckWarriors(1);
    const bool inProgress = _isprocess > 0;
    if (progressObjects.size() >= 2) {
        Show(progressObjects[0], !inProgress);
        Show(progressObjects[1], inProgress);
    }
    UpdateText();
}

// The first level costs one step and level 4 costs five. The sum is done in 64 bits and saturates,
// so a very high level never produces a negative price. Not const, as it may trigger the load.
int32_t WarriorsCoreUpgrade::GetCurrentPrice() {
    EnsureLoaded();
    const int64_t price = kPriceStep * (static_cast<int64_t>(std::max(currentLevel, 0)) + 1);
    return SaturateToInt(price);
}

// With three rows, level 1 reads the second and level 7 the third. Null means an empty table or an
// unset row, and callers must check for it.
const warriorLevel* WarriorsCoreUpgrade::CurrentRow() const {
    if (_warriorLevel.empty()) return nullptr;
    // Past the end of the table the last row holds.
    const size_t last = _warriorLevel.size() - 1;
    const size_t index = currentLevel <= 0 ? 0 : std::min(static_cast<size_t>(currentLevel), last);
    return _warriorLevel[index].Get();
}

// Having exactly the price counts as enough, the same test as in Upgrade. When MoneyChange calls
// this, the wallet already holds the new total, so GetMoney is up to date. Without a wallet the
// face stays as it was.
void WarriorsCoreUpgrade::RefreshButtonFace() {
    Wallet* wallet = FindWallet();
    if (!wallet) return;
    const bool shortOfMoney = wallet->GetMoney() < GetCurrentPrice();
    Show(adsBlockImage, shortOfMoney);
    Show(priceWrapper, !shortOfMoney);
    if (Image* image = button.Get()) {
        const size_t face = shortOfMoney ? 1 : 0;
        // Sprite 0 is the affordable face and sprite 1 the blocked one; a list that is too short
        // keeps the current sprite.
        if (face < buttonSprite.size()) image->sprite = buttonSprite[face];
    }
}

void WarriorsCoreUpgrade::UpdateText() {
    const int32_t price = GetCurrentPrice();
    const std::string priceText = std::to_string(price);
    for (const Ref<Label>& label : priceDisplayText) {
        if (Label* l = label.Get()) l->text = priceText;
    }
    if (Label* l = levelDisplayText.Get()) {
        // Levels count from 0 inside and from 1 on screen. The sum is widened so that a level at
        // the int limit does not overflow.
        l->text = "Level " + std::to_string(static_cast<int64_t>(currentLevel) + 1);
    }
    if (ButtonInfo* info = _buttonInfo.Get()) {
        // CheckStatus is called after the price is set, so that it works with the new one.
        info->price = price;
        info->CheckStatus();
    }
}

void WarriorsCoreUpgrade::Upgrade() {
    EnsureLoaded();
    Wallet* wallet = FindWallet();
    if (!wallet) {
        log::Warning(log::Cat("WarriorsCoreUpgrade ", id, ": no Wallet, nothing bought"));
        return;
    }
    // Refused before charging: a line at the int limit cannot take another level.
    if (currentLevel == kIntMax) {
        log::Warning(log::Cat("WarriorsCoreUpgrade ", id, ": the line is at its highest level"));
        return;
    }
    const int32_t price = GetCurrentPrice();
    // Too little money leads to the shop window and changes nothing in the line.
    if (wallet->GetMoney() < price) {
        if (!_windowsUI.Get()) _windowsUI = FindObjectOfType<WindowsUI>();
        if (WindowsUI* windows = _windowsUI.Get()) {
            windows->GemShopOpen(0);
        } else {
            log::Warning(log::Cat("WarriorsCoreUpgrade ", id, ": no WindowsUI for the shop"));
        }
        return;
    }
    wallet->SetMoney(-static_cast<float>(price));
    UseUpgrade();
    // The listener already ran during SetMoney, but with the price of the old level. UseUpgrade
    // has raised the price since then without a money change, so the face has to be worked out
    // again.
    RefreshButtonFace();
}

// Takes no money, so it also serves for a level given free of charge. It repeats the limit check
// because it can be called without Upgrade.
void WarriorsCoreUpgrade::UseUpgrade() {
    EnsureLoaded();
    if (currentLevel == kIntMax) {
        log::Warning(log::Cat("WarriorsCoreUpgrade ", id, ": the line is at its highest level"));
        return;
    }
    if (!_addWarriors.Get()) _addWarriors = FindObjectOfType<AddWarriors>();
    // A missing AddWarriors costs only the unit count; the level still goes up.
    if (AddWarriors* recruits = _addWarriors.Get()) {
        recruits->AddUnit(id);
    } else {
        log::Warning(log::Cat("WarriorsCoreUpgrade ", id, ": no AddWarriors, no unit counted"));
    }

    // Raised before CheckWarriors below, which picks its stat row by this value.
    ++currentLevel;
    Prefs::SetInt(Prefs::Key("currentLevel", id), currentLevel);
    for (const Ref<WarriorAttack_1>& ref : _warriors) {
        WarriorAttack_1* warrior = ref.Get();
        // Only the group that counter points to is promoted with this level. The counter moves on
        // after the loop, otherwise the following group would be promoted instead.
        if (warrior && warrior->groupId == counter) warrior->UpgradeWarriors();
    }
    // Follows the promotions so that warriorEnable is read after UpgradeWarriors has run. The
    // whole enabled line gets the new row, not just the promoted group.
    CheckWarriors(1);
    // Written without `counter + 1` so that a saved counter at the int limit cannot overflow.
    if (counter >= kLastGroup) {
        if (cycleCounter < kIntMax) ++cycleCounter;
        Prefs::SetInt(Prefs::Key("cycleCounter", id), cycleCounter);
        // After the last group the next level starts again with group 0, and cycleCounter records
        // the finished round. It stops at the int limit instead of overflowing.
        counter = 0;
    } else {
        ++counter;
    }
    Prefs::SetInt(Prefs::Key("counter", id), counter);

    UpdateText();
    PlayClick();
}

// Passes type on to CheckStats unchanged: Start and UseUpgrade send 1, StopRampage sends 0.
// Warriors that are not enabled are skipped.
void WarriorsCoreUpgrade::CheckWarriors(int type) {
    const warriorLevel* row = CurrentRow();
    if (!row) {
        log::Warning(log::Cat("WarriorsCoreUpgrade ", id, ": no stat row for level ", currentLevel,
                              ", stats unchanged"));
        return;
    }
    for (const Ref<WarriorAttack_1>& ref : _warriors) {
        WarriorAttack_1* warrior = ref.Get();
        if (warrior && warrior->warriorEnable >= 1) {
            warrior->CheckStats(row->Health, row->Attack, row->AttackTimer, type);
        }
    }
}

// Restores at most one warrior per call, the first in list order that is both promoted and dead.
// Nothing happens when check is false or nobody qualifies.
void WarriorsCoreUpgrade::HealSingleWarrior(bool check) {
    if (!check) return;
    for (const Ref<WarriorAttack_1>& ref : _warriors) {
        WarriorAttack_1* warrior = ref.Get();
        if (!warrior || warrior->warriorLevel < 1 || !warrior->isdead) continue;
        // Here warriorLevel is the stat row type, while in the test above it is the warrior's own
        // number. The row is fetched only once a candidate is found, so a missing row brings no
        // warning when there is nobody to heal.
        const warriorLevel* row = CurrentRow();
        if (!row) {
            log::Warning(log::Cat("WarriorsCoreUpgrade ", id, ": no stat row, nobody healed"));
            return;
        }
        warrior->CheckStats(row->Health, row->Attack, row->AttackTimer, 1);
        return;
    }
}

namespace {

// Only promoted warriors take part in a rampage.
bool TakesRampage(const WarriorAttack_1* warrior) {
    // Shared by UseRampage and HasPromotedWarrior so that both agree on who takes part. An unset
    // reference counts as not taking part.
    return warrior && warrior->warriorLevel >= 1;
}

}  // namespace

void WarriorsCoreUpgrade::UseRampage(float cycle) {
    for (const Ref<WarriorAttack_1>& ref : _warriors) {
        WarriorAttack_1* warrior = ref.Get();
        if (TakesRampage(warrior)) warrior->Rampage(cycle);
    }
    // The click sounds even if no warrior took part.
    PlayClick();
}

// Tells a caller beforehand whether UseRampage would reach anyone.
bool WarriorsCoreUpgrade::HasPromotedWarrior() const {
    for (const Ref<WarriorAttack_1>& ref : _warriors) {
        if (TakesRampage(ref.Get())) return true;
    }
    return false;
}

// Writes the current level's stats again with type 0. The warriors are chosen by warriorEnable
// here, not by TakesRampage.
void WarriorsCoreUpgrade::StopRampage() {
    CheckWarriors(0);
}

void WarriorsCoreUpgrade::PlayClick() {
    if (SoundSource* s = _clickAudios.Get()) s->Play();
}

std::optional<ContentProblem> WarriorsCoreUpgrade::CheckContent() const {
    // The recruit counters exist for two lines.
    if (id != 0 && id != 1) return ContentProblem{"id", log::Cat(id, ": expected 0 or 1")};
    if (_warriorLevel.empty()) {
        return ContentProblem{"_warriorLevel", "the stat table needs at least one row"};
    }
    for (size_t i = 0; i < _warriorLevel.size(); ++i) {
        // Each row is tested because CurrentRow can return any of them as the level rises.
        if (!_warriorLevel[i].Get()) {
            return ContentProblem{"_warriorLevel", log::Cat("row ", i, " is not set")};
        }
    }
    for (size_t i = 0; i < _warriors.size(); ++i) {
        if (!_warriors[i].Get()) {
            return ContentProblem{"_warriors", log::Cat("warrior ", i, " is not set")};
        }
    }
    // The two sprites are required only if a button image is set; a line without one passes.
    if (button.Get() && buttonSprite.size() < 2) {
        return ContentProblem{"buttonSprite",
                              log::Cat(buttonSprite.size(), " sprites; the button face needs 2")};
    }
    return std::nullopt;
}

// The values of counter and counterWarriorEnable given through these fields last until a saved key
// exists, whereas currentLevel, cycleCounter and _isprocess are always replaced on loading.
void WarriorsCoreUpgrade::Reflect(TypeBuilder& t) {
    t.Field("id", &WarriorsCoreUpgrade::id);
    t.Field("adsBlockImage", &WarriorsCoreUpgrade::adsBlockImage);
    t.Field("priceWrapper", &WarriorsCoreUpgrade::priceWrapper);
    t.Field("priceDisplayText", &WarriorsCoreUpgrade::priceDisplayText);
    t.Field("levelDisplayText", &WarriorsCoreUpgrade::levelDisplayText);
    t.Field("_buttonInfo", &WarriorsCoreUpgrade::_buttonInfo);
    t.Field("progressObjects", &WarriorsCoreUpgrade::progressObjects);
    t.Field("currentLevel", &WarriorsCoreUpgrade::currentLevel);
    t.Field("counter", &WarriorsCoreUpgrade::counter);
    t.Field("counterWarriorEnable", &WarriorsCoreUpgrade::counterWarriorEnable);
    t.Field("cycleCounter", &WarriorsCoreUpgrade::cycleCounter);
    t.Field("_warriorLevel", &WarriorsCoreUpgrade::_warriorLevel);
    t.Field("_warriors", &WarriorsCoreUpgrade::_warriors);
    t.Field("buttonSprite", &WarriorsCoreUpgrade::buttonSprite);
    t.Field("button", &WarriorsCoreUpgrade::button);
    t.Field("_isprocess", &WarriorsCoreUpgrade::_isprocess);
    t.Field("_warriorLenght", &WarriorsCoreUpgrade::_warriorLenght);
    t.Field("_clickAudios", &WarriorsCoreUpgrade::_clickAudios);
    t.Field("_wallet", &WarriorsCoreUpgrade::_wallet);
    t.Field("_windowsUI", &WarriorsCoreUpgrade::_windowsUI);
    t.Field("_addWarriors", &WarriorsCoreUpgrade::_addWarriors);
    t.Method("Upgrade", &WarriorsCoreUpgrade::Upgrade);
    t.Method("UseUpgrade", &WarriorsCoreUpgrade::UseUpgrade);
    t.Method("UpdateText", &WarriorsCoreUpgrade::UpdateText);
    t.Method("CheckWarriors", &WarriorsCoreUpgrade::CheckWarriors);
    t.Method("UseRampage", &WarriorsCoreUpgrade::UseRampage);
    t.Method("StopRampage", &WarriorsCoreUpgrade::StopRampage);
}

KW_COMPONENT(WarriorsCoreUpgrade)

}  // namespace kw

/*
 * Turns time into money along two paths that both end in Pay. Update fills a timer and pays the
 * level when a minute is full; Start turns the time away into OfflineEarn, which waits in the
 * window until it is collected or dropped. _inGame is static and so outlives the component, which
 * keeps a building started later in the same run from making a second offer.
 */
#include "economy/EarnBuild.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "economy/TimeLastSession.h"
#include "economy/Wallet.h"
#include "host/core/GameObject.h"
#include "host/core/IntRange.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"

namespace kw {
namespace {

constexpr const char* kLevelKey = "earnLevel";

}  // namespace

bool EarnBuild::_inGame = false;
KW_STATIC(EarnBuild, _inGame)

int32_t EarnBuild::OfflineEarnings(double awaySeconds, int level) {
    if (!(awaySeconds > 0)) return 0;
    // Long absences leave here, before the cast below, so a huge or infinite number of seconds is
    // never converted to int64_t.
    if (awaySeconds >= kFlatHours * 3600) return kFlatEarn;
    const auto minutes = static_cast<int64_t>(awaySeconds / 60);  // whole minutes, < 480
    // At level 3, 150 seconds are 2 whole minutes and earn 6. The product is taken in 64 bits so
    // that it cannot overflow before it is clamped.
    return SaturateToInt(int64_t{level} * minutes);
}

void EarnBuild::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    // A negative saved count would make an income that takes money each minute.
    level = SaturateToInt(int64_t{std::max(Prefs::GetInt(kLevelKey), 0)} + 1);
}

void EarnBuild::Start() {
    EnsureLoaded();
    _wallet = FindObjectOfType<Wallet>();
    const double away = TimeLastSession::ts;
    // Exactly 60 seconds away opens nothing, while 61 seconds does.
    if (away / 60 > 1.0 && !_inGame) {
        OfflineEarn = OfflineEarnings(away, level);
        if (Label* l = _earnOfflineDisplayText.Get()) l->text = "+" + std::to_string(OfflineEarn);
        if (GameObject* window = EarnWindow.Get()) {
            window->SetActive(true);
        } else {
            log::Warning("EarnBuild: no EarnWindow, the offline earnings cannot be collected");
        }
    }
    _inGame = true;
    RefreshIncomeLabels();
}

void EarnBuild::Update() {
    if (timer >= kMinute) {
        Pay(level);
        timer = 0;
    } else {
        if (Image* p = _progress.Get()) p->SetFillAmount(timer / kMinute);
        timer += Time::DeltaTime();
    }
}

void EarnBuild::Upgrade() {
    // Without this, a step that comes before Awake would raise the default level and overwrite the
    // saved count with it.
    EnsureLoaded();
    level = SaturateToInt(int64_t{level} + 1);
    // What is saved is the number of upgrades, one below the level, to match the + 1 in
    // EnsureLoaded.
    Prefs::SetInt(kLevelKey, SaturateToInt(int64_t{level} - 1));
    RefreshIncomeLabels();
}

void EarnBuild::CloseWindow() {
    // The payment has to come before Close, which sets OfflineEarn to 0.
    Pay(OfflineEarn);
    Close();
}

void EarnBuild::AdsCollectX2() {
    // The factor 2.0 makes this a double product, so doubling a large int cannot overflow.
    Pay(2.0 * OfflineEarn);
    Close();
}

void EarnBuild::Close() {
    if (GameObject* window = EarnWindow.Get()) window->SetActive(false);
    OfflineEarn = 0;
}

void EarnBuild::Pay(double amount) {
    if (!_wallet.Get()) _wallet = FindObjectOfType<Wallet>();
    Wallet* wallet = _wallet.Get();
    if (!wallet) {
        log::Warning(log::Cat("EarnBuild: no Wallet in the scene, ", amount, " not paid"));
        return;
    }
    wallet->SetMoney(static_cast<float>(amount));
}

void EarnBuild::RefreshIncomeLabels() {
    const std::string text = "+" + std::to_string(level) + "/min";
    if (Label* l = _earnDisplayText.Get()) l->text = text;
    if (Label* l = _earnDisplayTextWindow.Get()) l->text = text;
}

void EarnBuild::Reflect(TypeBuilder& t) {
    t.Field("_earnDisplayText", &EarnBuild::_earnDisplayText);
    t.Field("_earnDisplayTextWindow", &EarnBuild::_earnDisplayTextWindow);
    t.Field("_earnOfflineDisplayText", &EarnBuild::_earnOfflineDisplayText);
    t.Field("_progress", &EarnBuild::_progress);
    t.Field("EarnWindow", &EarnBuild::EarnWindow);
    t.Field("level", &EarnBuild::level);
    t.Field("timer", &EarnBuild::timer);
    t.Field("_wallet", &EarnBuild::_wallet);
    t.Field("OfflineEarn", &EarnBuild::OfflineEarn);
    t.Method("Upgrade", &EarnBuild::Upgrade);
    t.Method("CloseWindow", &EarnBuild::CloseWindow);
    t.Method("AdsCollectX2", &EarnBuild::AdsCollectX2);
    t.Method("Close", &EarnBuild::Close);
}

KW_COMPONENT(EarnBuild)

}  // namespace kw

#include "economy/Wallet.h"

#include <cmath>
#include <limits>

#include "host/core/Input.h"
#include "host/core/IntRange.h"
#include "host/media/SoundSource.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/TextFormat.h"
#include "host/platform/TraceWriter.h"

namespace kw {

void Wallet::Awake() {
    _money = Prefs::GetFloat("_money");
    _gems = Prefs::GetInt("_gems");
    // NaN or infinite money would never change again (every sum stays non-finite) and could
    // never buy anything: the save starts over at 0 rather than being stuck for good.
    if (!std::isfinite(_money)) {
        log::Warning(log::Cat("Wallet: saved money is ", FormatFloat(_money), "; reset to 0"));
        _money = 0;
        Prefs::SetFloat("_money", _money);
    }
}

void Wallet::Start() {
    // The first run's grant, once per saved game (again after a delete-all).
    if (!Prefs::HasKey("firstStart")) {
        SetMoney(1500);
        SetGems(10);
        Prefs::SetInt("firstStart", 1);
    }
    _audioSource = GetComponent<SoundSource>();
}

void Wallet::Update() {
    if (Input::GetKeyDown("T")) AddMoneyCheat();
}

void Wallet::SetMoney(float moneys) {
    // A non-finite total sticks for good, so a change that would make one is refused.
    if (!std::isfinite(moneys) || !std::isfinite(_money + moneys)) {
        log::Warning(log::Cat("Wallet: refused a money change of ", FormatFloat(moneys), " to ",
                              FormatFloat(_money), " (the total would not be a finite number)"));
        return;
    }
    _money += moneys;
    MoneyChange.Invoke(_money);
    Prefs::SetFloat("_money", _money);
    if (TraceWriter* t = Trace()) t->Event("money", {{"change", moneys}, {"value", _money}});
}

void Wallet::SetGems(int gem) {
    _gems = SaturateToInt(int64_t{_gems} + gem);
    Prefs::SetInt("_gems", _gems);
    if (TraceWriter* t = Trace()) t->Event("gems", {{"change", gem}, {"value", _gems}});
    GemsChange.Invoke(_gems);
}

int Wallet::GetMoney() const {
    return TruncateToInt(_money);
}

void Wallet::CoinSoundPlay() {
    if (SoundSource* s = _audioSource.Get()) s->Play();
}

void Wallet::AddMoneyCheat() {
    SetMoney(100000);
    SetGems(1000);
}

void Wallet::Reflect(TypeBuilder& t) {
    t.Field("_money", &Wallet::_money);
    t.Field("_gems", &Wallet::_gems);
    t.Method("SetMoney", &Wallet::SetMoney);
    t.Method("SetGems", &Wallet::SetGems);
    t.Method("CoinSoundPlay", &Wallet::CoinSoundPlay);
    t.Method("AddMoneyCheat", &Wallet::AddMoneyCheat);
}

KW_COMPONENT(Wallet)

}  // namespace kw

#include "economy/TimeLastSession.h"

#include <cmath>
#include <string>

#include "host/platform/LocalClock.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"

namespace kw {

// A relaunch starts a new run of the application: no time away until it is computed.
double TimeLastSession::ts = 0;
KW_STATIC(TimeLastSession, ts)

namespace {

constexpr const char* kKey = "LastSession";

}  // namespace

void TimeLastSession::EnsureComputed() {
    if (computed_) return;
    computed_ = true;
    if (!Prefs::HasKey(kKey)) return;
    const std::string text = Prefs::GetString(kKey);
    DateTime left;
    if (!ParseDateTime(text, left)) {
        log::Warning(log::Cat("TimeLastSession: cannot read \"", text,
                              "\" as the last leave time; the time away stays ", ts, " s"));
        return;
    }
    const double away = DiffSeconds(LocalClock::Now(), left);
    // A clock set back between launches must not rewind a countdown or take money.
    ts = std::isfinite(away) && away > 0 ? away : 0;
}

void TimeLastSession::SaveTime() {
    Prefs::SetString(kKey, FormatDateTime(LocalClock::Now()));
}

void TimeLastSession::OnApplicationPause(bool paused) {
    if (paused) SaveTime();
}

void TimeLastSession::OnApplicationFocus(bool focused) {
    if (focused) SaveTime();
}

void TimeLastSession::OnApplicationQuit() {
    SaveTime();
}

void TimeLastSession::Reflect(TypeBuilder& t) {
    t.Method("SaveTime", &TimeLastSession::SaveTime);
}

KW_COMPONENT(TimeLastSession)

}  // namespace kw

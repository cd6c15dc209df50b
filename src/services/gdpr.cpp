/*
 * Keeps a consent window closed once a stored flag says it was accepted. Start reads the flag and
 * hides the window when it is 1; Accept stores 1 and hides the window at once, so the next Start
 * finds it accepted.
 */
#include "services/gdpr.h"

#include "host/core/GameObject.h"
#include "host/platform/Browser.h"
#include "host/platform/Prefs.h"
#include "host/services/ServiceSettings.h"

namespace kw {

void gdpr::Start() {
    // A missing key reads as 0, which leaves the window as the scene has it.
    showWin = Prefs::GetInt(kAcceptedKey, 0);
    if (showWin == 1) {
        if (GameObject* window = gdprWindow.Get()) window->SetActive(false);
    }
}

void gdpr::Terms() {
    Browser::Open(settings::kTermsUrl);
}

void gdpr::Policy() {
    Browser::Open(settings::kPolicyUrl);
}

void gdpr::Accept() {
    Prefs::SetInt(kAcceptedKey, 1);
    showWin = 1;
    if (GameObject* window = gdprWindow.Get()) window->SetActive(false);
}

std::optional<ContentProblem> gdpr::CheckContent() const {
    if (!gdprWindow) return ContentProblem{"gdprWindow", "needs the consent window"};
    return std::nullopt;
}

void gdpr::Reflect(TypeBuilder& t) {
    t.Field("gdprWindow", &gdpr::gdprWindow);
    t.Field("showWin", &gdpr::showWin);
    t.Method("Terms", &gdpr::Terms);
    t.Method("Policy", &gdpr::Policy);
    t.Method("Accept", &gdpr::Accept);
}

KW_COMPONENT(gdpr)

}  // namespace kw

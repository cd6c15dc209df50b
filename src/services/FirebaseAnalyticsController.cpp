/*
 * Builds the game's analytics events and passes them through Send to the app client. Register puts
 * a callback on FirebaseManager's ready list, and when the manager runs it, the callback takes
 * itself off and sends the login. The two steps share _token, which is nonzero while the callback
 * waits.
 */
#include "services/FirebaseAnalyticsController.h"

#include "host/platform/Log.h"
#include "host/services/Services.h"
#include "services/FirebaseManager.h"

namespace kw {

namespace {
void Send(const std::string& name, std::vector<AnalyticsParam> params = {}) {
    Services::App().LogEvent(name, params);
}
}  // namespace

void FirebaseAnalyticsController::AnalyticsLogin() {
    Send(analytics::kEventLogin);
}

void FirebaseAnalyticsController::EventLevelStart(const std::string& name) {
    Send(analytics::kEventLevelStart, {{analytics::kParamLevel, name}});
}

// The outcome travels as the text the caller passes, not as a boolean.
void FirebaseAnalyticsController::EventLevelEnd(const std::string& name, const std::string& _bool) {
    Send(analytics::kEventLevelEnd,
         {{analytics::kParamLevel, name}, {analytics::kParamSuccess, _bool}});
}

void FirebaseAnalyticsController::EventPurchase(const std::string& itemName, double value) {
    Send(analytics::kEventPurchase,
         {{analytics::kParamTransactionId, itemName}, {analytics::kParamValue, value}});
}

// Sent as a purchase with a fixed transaction id and no value parameter.
void FirebaseAnalyticsController::RemoveAds() {
    Send(analytics::kEventPurchase, {{analytics::kParamTransactionId, std::string("removeads")}});
}

void FirebaseAnalyticsController::EventAddPaymentInfo(const std::string& itemName) {
    Send(analytics::kEventAddShippingInfo, {{analytics::kParamItemId, itemName}});
}

void FirebaseAnalyticsController::EventsAdReawrd(const std::string& itemName) {
    // An impression that comes too early is dropped, not kept: it is not sent once the client is
    // ready.
    if (!FirebaseManager::IsInitialised()) {
        log::Info("firebase not initialized  :" + itemName);
        return;
    }
    Send(analytics::kEventAdImpression, {{analytics::kParamAdUnitName, itemName}});
}

void FirebaseAnalyticsController::EventsAdReawrd(const std::string& itemName,
                                                 const std::string& value) {
    Send(analytics::kEventAdImpression,
         {{analytics::kParamAdUnitName, itemName}, {analytics::kParamSuccess, value}});
}

void FirebaseAnalyticsController::DownloadException(const std::string& exception) {
    Send("DownloadException", {{"exception", exception}});
}

void FirebaseAnalyticsController::HttpException(const std::string& exception) {
    Send("HttpException", {{"exception", exception}});
}

void FirebaseAnalyticsController::Register() {
    // Tokens start at 1, so 0 can mean "not waiting". Without this test a second call would queue
    // a second callback and lose the first one's token.
    if (_token != 0) return;
    _token = FirebaseManager::RegisterModule([this] { WaitForFirebaseInit(); });
}

void FirebaseAnalyticsController::WaitForFirebaseInit() {
    // The token must be used before it is cleared, since it is what finds the entry in the list.
    FirebaseManager::RemoveModule(_token);
    _token = 0;
    AnalyticsLogin();
}

}  // namespace kw

#pragma once
// The analytics client's events of the game: the login once the client is ready, the level
// start when the player's base falls, and an ad impression per advert report. Reached
// through Singleton<FirebaseAnalyticsController>::Instance().

#include <string>

#include "host/core/Singleton.h"

namespace kw {

class FirebaseAnalyticsController : public Singleton<FirebaseAnalyticsController> {
public:
    void AnalyticsLogin();
    void EventLevelStart(const std::string& name);
    void EventLevelEnd(const std::string& name, const std::string& _bool);
    void EventPurchase(const std::string& itemName, double value);
    void RemoveAds();
    void EventAddPaymentInfo(const std::string& itemName);
    // Skipped, with a log line, until the client is ready.
    void EventsAdReawrd(const std::string& itemName);
    void EventsAdReawrd(const std::string& itemName, const std::string& value);
    void DownloadException(const std::string& exception);
    void HttpException(const std::string& exception);
    // The client is ready: leaves the ready list, then logs in.
    void WaitForFirebaseInit();
    // Puts WaitForFirebaseInit on the client's ready list (once).
    void Register();

private:
    int _token = 0;
};

}  // namespace kw

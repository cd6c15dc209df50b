#pragma once
// The app's analytics, messaging and crash-reporting service as the game sees it: a client
// whose dependency check answers later, an analytics part (user id, collection, events
// with text or number parameters), a crash reporter and a messaging part (registration
// token and messages). The local stand-in is LocalAppAnalytics; a real client's adapter
// can replace it. Answers and messages reach the game on the main thread.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/services/AnalyticsLog.h"

namespace kw {

// The answer of the dependency check; Available (0) means the client can be used.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

// The client's predefined event and parameter names.
namespace analytics {
inline constexpr const char* kEventLogin = "login";
inline constexpr const char* kEventLevelStart = "level_start";
inline constexpr const char* kEventLevelEnd = "level_end";
inline constexpr const char* kEventPurchase = "purchase";
inline constexpr const char* kEventAdImpression = "ad_impression";
inline constexpr const char* kEventAddShippingInfo = "add_shipping_info";
inline constexpr const char* kParamLevel = "level_name";
inline constexpr const char* kParamSuccess = "success";
inline constexpr const char* kParamAdUnitName = "ad_unit_name";
inline constexpr const char* kParamTransactionId = "transaction_id";
inline constexpr const char* kParamValue = "value";
inline constexpr const char* kParamItemId = "item_id";
}  // namespace analytics

// A push message.
struct AppMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

class AppAnalytics {
public:
    virtual ~AppAnalytics() = default;

    // Checks (and fixes) the client's dependencies; `done` is told the status later.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;

    // --- analytics
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetCollectionEnabled(bool on) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;

    // --- crash reporter
    virtual void SetUncaughtExceptionsFatal(bool on) = 0;
    virtual void SetCrashUserId(const std::string& id) = 0;

    // --- messaging: handlers added per event, removed by their token
    virtual int OnTokenReceived(std::function<void(const std::string& token)> handler) = 0;
    virtual int OnMessageReceived(std::function<void(const AppMessage& message)> handler) = 0;
    virtual void RemoveHandler(int token) = 0;
};

}  // namespace kw

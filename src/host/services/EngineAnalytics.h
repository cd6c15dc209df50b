#pragma once
// The engine vendor's analytics service as the game sees it: initialised asynchronously,
// then data collection started; custom events (a name and named values, in order) and ad
// impression records. The local stand-in is LocalEngineAnalytics.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/services/AnalyticsLog.h"

namespace kw {

// An ad impression record; fields left empty are not sent.
struct AdImpressionRecord {
    enum class Status { Completed, Failed, Viewed };
    enum class Provider { Other, Local };
    Status status = Status::Completed;
    Provider provider = Provider::Other;
    std::string placementId;
    std::string placementName;
    std::optional<std::string> placementType;
    std::optional<std::string> adCompletedSeconds;
    std::optional<std::string> sdkVersion;
};

class EngineAnalytics {
public:
    virtual ~EngineAnalytics() = default;

    // Initialises the vendor's services; `done` is told the outcome later (an error text on
    // failure).
    virtual void Initialize(std::function<void(bool ok, const std::string& error)> done) = 0;
    // Starts data collection; throws std::runtime_error before a successful Initialize.
    virtual void StartDataCollection() = 0;
    // Events sent before collection starts are dropped.
    virtual void CustomEvent(const std::string& name,
                             const std::vector<AnalyticsParam>& values) = 0;
    virtual void AdImpression(const AdImpressionRecord& record) = 0;
};

}  // namespace kw

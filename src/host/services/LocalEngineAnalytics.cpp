/*
 * Gates engine events behind two steps: Initialize must have reported success from its main-thread
 * task, then StartDataCollection opens the gate. Ad impressions are turned into custom events, so
 * both kinds pass the same check in CustomEvent. Restart closes the gate again and cancels a
 * pending initialisation.
 */
#include "host/services/LocalEngineAnalytics.h"

#include <stdexcept>

#include "host/core/MainThread.h"
#include "host/platform/TraceWriter.h"

namespace kw {
namespace {

const char* StatusName(AdImpressionRecord::Status s) {
    switch (s) {
        case AdImpressionRecord::Status::Completed:
            return "completed";
        case AdImpressionRecord::Status::Failed:
            return "failed";
        case AdImpressionRecord::Status::Viewed:
            return "viewed";
    }
    return "?";
}

const char* ProviderName(AdImpressionRecord::Provider p) {
    switch (p) {
        case AdImpressionRecord::Provider::Other:
            return "other";
        case AdImpressionRecord::Provider::Local:
            return "local";
    }
    return "?";
}

}  // namespace

LocalEngineAnalytics::LocalEngineAnalytics(AnalyticsLog& log) : log_(log) {}

LocalEngineAnalytics::~LocalEngineAnalytics() = default;

// The answer is fixed at the call, but initialised_ changes only when the queued task runs. After
// SetInitAnswer(false) with no text, `done` gets false and "initialisation failed".
void LocalEngineAnalytics::Initialize(std::function<void(bool, const std::string&)> done) {
    std::weak_ptr<bool> alive = alive_;
    const bool ok = initOk_;
    const std::string error =
        ok ? std::string() : (initError_.empty() ? "initialisation failed" : initError_);
    MainThread::Post([this, alive, ok, error, done] {
        if (!alive.lock()) return;
        // Set before `done` runs, so the callback may call StartDataCollection itself; it is set
        // even when `done` is empty.
        if (ok) initialised_ = true;
        if (done) done(ok, error);
    });
}

// Throws if called right after Initialize, before the main thread has run the queued task.
void LocalEngineAnalytics::StartDataCollection() {
    if (!initialised_)
        throw std::runtime_error("the vendor's analytics services are not initialised");
    collecting_ = true;
}

void LocalEngineAnalytics::CustomEvent(const std::string& name,
                                       const std::vector<AnalyticsParam>& values) {
    if (!collecting_) {
        ++dropped_;
        return;
    }
    if (TraceWriter* t = Trace()) t->Event("analytics", {{"service", "engine"}, {"name", name}});
    // Engine lines pass an empty user id.
    log_.Write("engine", name, values, {});
}

void LocalEngineAnalytics::AdImpression(const AdImpressionRecord& r) {
    std::vector<AnalyticsParam> fields = {{"status", std::string(StatusName(r.status))},
                                          {"provider", std::string(ProviderName(r.provider))},
                                          {"placement_id", r.placementId},
                                          {"placement_name", r.placementName}};
    // Optional fields are added only when present, so an absent value leaves no key in the event.
    if (r.placementType) fields.push_back({"placement_type", *r.placementType});
    if (r.adCompletedSeconds) fields.push_back({"ad_completed_seconds", *r.adCompletedSeconds});
    if (r.sdkVersion) fields.push_back({"sdk_version", *r.sdkVersion});
    CustomEvent("ad_impression", fields);
}

void LocalEngineAnalytics::SetInitAnswer(bool ok, std::string error) {
    initOk_ = ok;
    initError_ = std::move(error);
}

// A fresh flag makes an initialisation still in the queue return early, so it cannot mark the new
// launch as initialised. The configured answer and the dropped count carry over.
void LocalEngineAnalytics::Restart() {
    alive_ = std::make_shared<bool>(true);
    initialised_ = false;
    collecting_ = false;
}

}  // namespace kw

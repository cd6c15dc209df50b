#pragma once
// The local stand-in of the engine vendor's analytics service: once initialised and
// collecting, every custom event and ad impression becomes a line of analytics.jsonl
// (service "engine"); before that they are dropped, as the real service drops them.

#include <memory>

#include "host/services/EngineAnalytics.h"

namespace kw {

class LocalEngineAnalytics : public EngineAnalytics {
public:
    // Lines go to `log`, which must outlive this service.
    explicit LocalEngineAnalytics(AnalyticsLog& log);
    ~LocalEngineAnalytics() override;

    void Initialize(std::function<void(bool ok, const std::string& error)> done) override;
    void StartDataCollection() override;
    void CustomEvent(const std::string& name, const std::vector<AnalyticsParam>& values) override;
    void AdImpression(const AdImpressionRecord& record) override;

    // The answer of later initialisations: ok, or a failure with this text.
    void SetInitAnswer(bool ok, std::string error = {});
    bool Collecting() const { return collecting_; }
    // Events dropped because collection had not started.
    size_t Dropped() const { return dropped_; }
    // The application starts again: not initialised, not collecting.
    void Restart();

private:
    AnalyticsLog& log_;
    bool initOk_ = true;
    std::string initError_;
    bool initialised_ = false;
    bool collecting_ = false;
    size_t dropped_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kw

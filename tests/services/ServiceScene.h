#pragma once
// A fixture for the service components: the local ad network and two recording analytics
// services installed, a world to run frames in, and the statics of the launch reset.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/MainThread.h"
#include "host/core/Reflection.h"
#include "host/core/World.h"
#include "host/services/AppAnalytics.h"
#include "host/services/EngineAnalytics.h"
#include "host/services/LocalAdNetwork.h"
#include "host/services/Services.h"

namespace kw::test {

// Both analytics services in one recorder: each event as "service:event=first value".
class RecordingAnalytics : public AppAnalytics, public EngineAnalytics {
public:
    std::vector<std::string> events;
    DependencyStatus status = DependencyStatus::Available;
    bool engineOk = true;
    std::string userId, crashUserId;
    std::function<void(const std::string&)> token;
    std::function<void(const AppMessage&)> message;

    // AppAnalytics: the check answers on another thread's behalf, unposted (the game must
    // hand it to the main thread itself).
    void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(status); }
    void SetUserId(const std::string& id) override { userId = id; }
    void SetCollectionEnabled(bool) override {}
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
        events.push_back("app:" + name + First(params));
    }
    void SetUncaughtExceptionsFatal(bool) override {}
    void SetCrashUserId(const std::string& id) override { crashUserId = id; }
    int OnTokenReceived(std::function<void(const std::string&)> h) override {
        token = std::move(h);
        return 1;
    }
    int OnMessageReceived(std::function<void(const AppMessage&)> h) override {
        message = std::move(h);
        return 2;
    }
    void RemoveHandler(int t) override {
        if (t == 1) token = nullptr;
        if (t == 2) message = nullptr;
    }
    // EngineAnalytics
    void Initialize(std::function<void(bool, const std::string&)> done) override {
        done(engineOk, engineOk ? "" : "no network");
    }
    void StartDataCollection() override {}
    void CustomEvent(const std::string& name, const std::vector<AnalyticsParam>& v) override {
        events.push_back("engine:" + name + First(v));
    }
    void AdImpression(const AdImpressionRecord& r) override {
        events.push_back("engine:ad_impression=" + r.placementId);
    }

private:
    static std::string First(const std::vector<AnalyticsParam>& params) {
        if (params.empty()) return "";
        const AnalyticsValue& v = params.front().value;
        if (const auto* s = std::get_if<std::string>(&v)) return "=" + *s;
        if (const auto* i = std::get_if<int64_t>(&v)) return "=" + std::to_string(*i);
        return "=" + std::to_string(std::get<double>(v));
    }
};

class ServiceScene : public ::testing::Test {
protected:
    ServiceScene() {
        StaticRegistry::ResetAll();
        MainThread::Clear();
        Services::Install(&ads, &analytics, &analytics);
    }
    ~ServiceScene() override {
        worldPtr.reset();  // components leave while the services are still installed
        Services::Install(nullptr, nullptr, nullptr);
        MainThread::Clear();
        StaticRegistry::ResetAll();
    }
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60, 0);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.Frame(1.0 / 60, 0);
    }

    LocalAdNetwork ads;
    RecordingAnalytics analytics;
    std::unique_ptr<World> worldPtr = std::make_unique<World>();
    World& world = *worldPtr;
};

}  // namespace kw::test

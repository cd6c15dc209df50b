#pragma once
// The local analytics, messaging and crash-reporting client: every analytics event becomes a
// line of analytics.jsonl (service "app"), with the user id once one is set (the game sets
// the per-install device id). The dependency check answers Available unless told otherwise.
// A registration token arrives once a token handler is added; the log says only that it
// arrived, never the token. Messages arrive when Deliver is called.

#include <functional>
#include <string>
#include <vector>

#include "host/services/AppAnalytics.h"

namespace kw {

class LocalAppAnalytics : public AppAnalytics {
public:
    // Lines go to `log`, which must outlive this client.
    explicit LocalAppAnalytics(AnalyticsLog& log);
    ~LocalAppAnalytics() override;

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetUserId(const std::string& id) override { userId_ = id; }
    void SetCollectionEnabled(bool on) override { collecting_ = on; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
    void SetUncaughtExceptionsFatal(bool on) override { crashFatal_ = on; }
    void SetCrashUserId(const std::string& id) override { crashUserId_ = id; }
    int OnTokenReceived(std::function<void(const std::string& token)> handler) override;
    int OnMessageReceived(std::function<void(const AppMessage& message)> handler) override;
    void RemoveHandler(int token) override;

    // The answer of later dependency checks.
    void SetDependencyStatus(DependencyStatus status) { status_ = status; }
    // A push message arrives (to every message handler, later, on the main thread).
    void Deliver(const AppMessage& message);
    const std::string& UserId() const { return userId_; }
    const std::string& CrashUserId() const { return crashUserId_; }
    bool UncaughtExceptionsFatal() const { return crashFatal_; }

    // The application starts again: handlers and settings go, the file stays.
    void Restart();

private:
    void Post(std::function<void()> report);

    AnalyticsLog& log_;
    DependencyStatus status_ = DependencyStatus::Available;
    std::string userId_;
    std::string crashUserId_;
    bool collecting_ = true;
    bool crashFatal_ = false;
    std::string token_;
    struct TokenHandler {
        int token;
        std::function<void(const std::string&)> handler;
    };
    struct MessageHandler {
        int token;
        std::function<void(const AppMessage&)> handler;
    };
    std::vector<TokenHandler> tokenHandlers_;
    std::vector<MessageHandler> messageHandlers_;
    int nextToken_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kw

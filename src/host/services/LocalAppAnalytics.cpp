/*
 * Answers the game's analytics and messaging calls locally: events are written to the log at once,
 * while dependency answers, tokens and messages go through Post and reach their callbacks from a
 * later main-thread task. Handlers wait in two lists that share one token counter, and the tasks
 * look them up when they run. Replacing alive_ in Restart cancels whatever is still queued.
 */
#include "host/services/LocalAppAnalytics.h"

#include <algorithm>
#include <memory>

#include "host/core/MainThread.h"
#include "host/platform/DeviceId.h"
#include "host/platform/Log.h"
#include "host/platform/TraceWriter.h"

namespace kw {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "?";
}

LocalAppAnalytics::LocalAppAnalytics(AnalyticsLog& log) : log_(log) {}

LocalAppAnalytics::~LocalAppAnalytics() = default;

// The task holds only a weak reference, and alive_ is the sole owner of the flag. Once the client
// is destroyed or restarted the lock fails, so a report that captured `this` is not run.
void LocalAppAnalytics::Post(std::function<void()> report) {
    std::weak_ptr<bool> alive = alive_;
    MainThread::Post([alive, report = std::move(report)] {
        if (alive.lock()) report();
    });
}

void LocalAppAnalytics::CheckDependencies(std::function<void(DependencyStatus)> done) {
    if (!done) return;
    // Copied now, so a later SetDependencyStatus does not change an answer already queued.
    const DependencyStatus status = status_;
    Post([done, status] { done(status); });
}

void LocalAppAnalytics::LogEvent(const std::string& name,
                                 const std::vector<AnalyticsParam>& params) {
    if (!collecting_) return;
    if (TraceWriter* t = Trace()) t->Event("analytics", {{"service", "app"}, {"name", name}});
    // The user id is the one set at this moment; events logged before SetUserId carry an empty
    // one.
    log_.Write("app", name, params, userId_);
}

int LocalAppAnalytics::OnTokenReceived(std::function<void(const std::string&)> handler) {
    const int token = nextToken_++;
    tokenHandlers_.push_back({token, std::move(handler)});
    // The client registers with the messaging service once; every handler hears the token.
    if (token_.empty()) token_ = "local-" + DeviceId::Make();
    // The handler is looked up again when the task runs, so removing it in the meantime cancels
    // the delivery.
    Post([this, token] {
        auto it = std::find_if(tokenHandlers_.begin(), tokenHandlers_.end(),
                               [&](const TokenHandler& h) { return h.token == token; });
        if (it == tokenHandlers_.end()) return;
        log::Info("messaging: a registration token arrived");
        // Called through a copy, because a handler that removes itself would otherwise destroy the
        // function being executed.
        auto call = it->handler;
        call(token_);
    });
    return token;
}

int LocalAppAnalytics::OnMessageReceived(std::function<void(const AppMessage&)> handler) {
    const int token = nextToken_++;
    messageHandlers_.push_back({token, std::move(handler)});
    return token;
}

// Both lists are searched because the token does not tell its kind. If a token handler got 1 and a
// message handler 2, RemoveHandler(2) leaves the first alone; an unknown token changes nothing.
void LocalAppAnalytics::RemoveHandler(int token) {
    tokenHandlers_.erase(std::remove_if(tokenHandlers_.begin(), tokenHandlers_.end(),
                                        [&](const TokenHandler& h) { return h.token == token; }),
                         tokenHandlers_.end());
    messageHandlers_.erase(
        std::remove_if(messageHandlers_.begin(), messageHandlers_.end(),
                       [&](const MessageHandler& h) { return h.token == token; }),
        messageHandlers_.end());
}

void LocalAppAnalytics::Deliver(const AppMessage& message) {
    Post([this, message] {
        log::Info(log::Cat("messaging: a message arrived from ", message.from));
        // Copied when the task runs, so handlers added after Deliver but before then hear the
        // message too.
        const auto handlers = messageHandlers_;  // a handler may remove itself
        for (const MessageHandler& h : handlers) h.handler(message);
    });
}

// nextToken_ is not reset, so a token from before the restart cannot match a new handler. The
// dependency status also stays.
void LocalAppAnalytics::Restart() {
    alive_ = std::make_shared<bool>(true);
    userId_.clear();
    crashUserId_.clear();
    collecting_ = true;
    crashFatal_ = false;
    token_.clear();
    tokenHandlers_.clear();
    messageHandlers_.clear();
}

}  // namespace kw

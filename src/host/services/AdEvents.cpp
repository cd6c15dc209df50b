/*
 * Turns advert records into JSON text and passes advert events to their subscribers. Handlers of
 * all kinds share one list in subscription order, each known by its token. Emit works from tokens
 * rather than list positions, so handlers may change the list while it runs.
 */
#include "host/services/AdEvents.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace kw {
namespace {

// Writes everything on one line. Text that is not valid UTF-8 gets replacement characters; with
// the library's default setting the dump would throw instead.
std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Fields that are empty are still written, so the six keys are present in every record.
std::string AdInfo::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    j["adunit_id"] = placementId;
    j["scenario_id"] = scenarioId;
    j["adunit_format"] = format;
    j["network_name"] = network;
    j["adsource_id"] = adSourceId;
    j["show_id"] = showId;
    return Dump(j);
}

std::string AdInfo::SourceJson() const {
    nlohmann::json j = nlohmann::json::object();
    j["network_name"] = network;
    j["adsource_id"] = adSourceId;
    return Dump(j);
}

const char* AdEventName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Load:
            return "load";
        case AdEventKind::LoadFail:
            return "load-fail";
        case AdEventKind::Show:
            return "show";
        case AdEventKind::ShowFail:
            return "show-fail";
        case AdEventKind::VideoStart:
            return "video-start";
        case AdEventKind::VideoEnd:
            return "video-end";
        case AdEventKind::VideoFail:
            return "video-fail";
        case AdEventKind::Click:
            return "click";
        case AdEventKind::Close:
            return "close";
        case AdEventKind::Reward:
            return "reward";
        case AdEventKind::AgainStart:
            return "again-start";
        case AdEventKind::AgainEnd:
            return "again-end";
        case AdEventKind::AgainFail:
            return "again-fail";
        case AdEventKind::AgainClick:
            return "again-click";
        case AdEventKind::AgainReward:
            return "again-reward";
        case AdEventKind::SourceAttempt:
            return "source-attempt";
        case AdEventKind::SourceFilled:
            return "source-filled";
        case AdEventKind::SourceFail:
            return "source-fail";
        case AdEventKind::BiddingAttempt:
            return "bidding-attempt";
        case AdEventKind::BiddingFilled:
            return "bidding-filled";
        case AdEventKind::BiddingFail:
            return "bidding-fail";
        case AdEventKind::AutoRefresh:
            return "auto-refresh";
        case AdEventKind::AutoRefreshFail:
            return "auto-refresh-fail";
        case AdEventKind::CloseTapped:
            return "close-tapped";
        case AdEventKind::Impression:
            return "impression";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind lacks its text.
    return "?";
}

// Tokens count up from 1 and Clear does not restart them, so an old token cannot remove a later
// handler.
int AdEvents::Subscribe(AdEventKind kind, Handler handler) {
    const int token = nextToken_++;
    entries_.push_back({token, kind, std::move(handler)});
    return token;
}

void AdEvents::Unsubscribe(int token) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.token == token; }),
                   entries_.end());
}

// Notes the tokens due before calling anything. If handlers 1, 2 and 3 are due and 1 removes 2 and
// adds 4, then 1 and 3 are called.
void AdEvents::Emit(AdEventKind kind, const AdEvent& event) const {
    std::vector<int> due;
    for (const Entry& e : entries_) {
        if (e.kind == kind) due.push_back(e.token);
    }
    for (int token : due) {
        // Looked up afresh for each token, because an earlier handler may have shifted or
        // reallocated the list.
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.token == token; });
        if (it == entries_.end()) continue;
        // The copy also keeps the callable valid if the handler subscribes another and the list
        // reallocates.
        Handler handler = it->handler;  // a handler may unsubscribe itself
        handler(*this, event);
    }
}

size_t AdEvents::Count(AdEventKind kind) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return e.kind == kind; }));
}

// When a handler calls this during Emit, the tokens still due are no longer found and are skipped.
void AdEvents::Clear() {
    entries_.clear();
}

}  // namespace kw

#pragma once
// The advert events of one unit of the ad network, with their records. Handlers are
// subscribed per event kind and removed by the token Subscribe gave; they are called in
// subscription order, on the main thread, with the source as sender.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kw {

// The network's callback information of one advert.
struct AdInfo {
    std::string placementId;
    std::string scenarioId;
    std::string format;      // "RewardedVideo", "Interstitial", "Banner"
    std::string network;     // the network that filled it
    std::string adSourceId;  // the ad source inside that network
    std::string showId;      // one per show; empty before the advert shows
    // The record as JSON text, the network's own conversion.
    std::string ToJson() const;
    // The ad-source part of the record as JSON text.
    std::string SourceJson() const;
};

enum class AdEventKind {
    Load,             // an advert of the placement loaded
    LoadFail,         // a load failed (error code and message)
    Show,             // the advert is on screen
    ShowFail,         // a show failed
    VideoStart,       // the video began to play
    VideoEnd,         // the video played to its end
    VideoFail,        // the video could not play
    Click,            // the player tapped the advert
    Close,            // the advert left the screen
    Reward,           // the player earned the reward
    AgainStart,       // play-again: the second video began
    AgainEnd,         // play-again: it ended
    AgainFail,        // play-again: it failed
    AgainClick,       // play-again: tapped
    AgainReward,      // play-again: reward earned
    SourceAttempt,    // an ad source starts loading
    SourceFilled,     // an ad source filled
    SourceFail,       // an ad source failed
    BiddingAttempt,   // an ad source starts bidding
    BiddingFilled,    // bidding filled
    BiddingFail,      // bidding failed
    AutoRefresh,      // banner: refreshed by the network
    AutoRefreshFail,  // banner: a refresh failed
    CloseTapped,      // banner: its close button tapped
    Impression,       // banner: seen
};

// The event's text for logs and traces: "load", "load-fail", ...
const char* AdEventName(AdEventKind kind);

// The record of one event.
struct AdEvent {
    std::string placementId{};
    AdInfo info{};
    std::string errorCode{};     // failures only
    std::string errorMessage{};  // failures only
};

class AdEvents {
public:
    using Handler = std::function<void(const AdEvents& sender, const AdEvent& event)>;

    // Adds a handler of one kind; the token removes it.
    int Subscribe(AdEventKind kind, Handler handler);
    // Removes a handler; an unknown token is ignored.
    void Unsubscribe(int token);
    // Calls the kind's handlers, in subscription order; one subscribed meanwhile is not
    // called, one removed meanwhile is not called any more.
    void Emit(AdEventKind kind, const AdEvent& event) const;
    // Handlers of a kind.
    size_t Count(AdEventKind kind) const;
    // Removes every handler (the application quits).
    void Clear();

private:
    struct Entry {
        int token;
        AdEventKind kind;
        Handler handler;
    };
    std::vector<Entry> entries_;
    int nextToken_ = 1;
};

}  // namespace kw

#pragma once
// The main thread's post queue. Outside services (the ad network, the analytics client)
// may report on threads of their own; they post the report here and the frame loop runs it
// on the main thread, once per frame, after input and before Update (docs/architecture.md).
// Reports run in the order they were posted; one posted while the queue drains waits for
// the next frame, so a report that posts again cannot hold the frame.

#include <cstddef>
#include <functional>

namespace kw {

class MainThread {
public:
    // Queues a report; safe from any thread.
    static void Post(std::function<void()> report);
    // Runs, on the calling (main) thread, every report posted before the call; a report that
    // throws is logged as an error and the rest still run. Returns how many ran.
    static size_t Drain();
    // Reports waiting; safe from any thread.
    static size_t Pending();
    // Drops every waiting report unrun (the application quits; a test starts clean).
    static void Clear();
};

}  // namespace kw

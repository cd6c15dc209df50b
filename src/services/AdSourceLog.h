#pragma once
// The log lines of the ad-source and bidding reports, the same for every placement's
// controller (rewarded, interstitial, banner).

#include "host/services/AdEvents.h"

namespace kw {

// Logs the line of an ad-source or bidding report (SourceAttempt, SourceFilled,
// SourceFail, BiddingAttempt, BiddingFilled, BiddingFail); false, and nothing logged, for
// any other kind.
bool LogAdSourceEvent(AdEventKind kind, const AdEvent& e);

}  // namespace kw

/*
 * Writes one info line for an ad-source or bidding report, with wording chosen by the kind and the
 * source's JSON at the end.
 */
#include "services/AdSourceLog.h"

#include <string>

#include "host/platform/Log.h"

namespace kw {

bool LogAdSourceEvent(AdEventKind kind, const AdEvent& e) {
    const std::string source = e.info.SourceJson();
    // Shared by the two failure kinds, which differ only in head. Code 5 with message "no fill"
    // gives head, then "------erg.errorCode:5---erg.errorMessage:no fill->" and the JSON.
    const auto failed = [&](const char* head) {
        log::Info(std::string(head) + "------erg.errorCode:" + e.errorCode +
                  "---erg.errorMessage:" + e.errorMessage + "->" + source);
    };
    switch (kind) {
        case AdEventKind::SourceAttempt:
            log::Info("Developer startLoadingADSource------->" + source);
            return true;
        case AdEventKind::SourceFilled:
            log::Info("Developer finishLoadingADSource------->" + source);
            return true;
        case AdEventKind::SourceFail:
            failed("Developer failToLoadADSource");
            return true;
        case AdEventKind::BiddingAttempt:
            log::Info("Developer startBiddingADSource------->" + source);
            return true;
        case AdEventKind::BiddingFilled:
            log::Info("Developer finishBiddingADSource------->" + source);
            return true;
        case AdEventKind::BiddingFail:
            failed("Developer failBiddingADSource");
            return true;
        default:
            // Tells the caller that the report was not one of these six kinds and is still its own
            // to handle.
            return false;
    }
}

}  // namespace kw

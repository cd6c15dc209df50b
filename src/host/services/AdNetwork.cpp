/*
 * Gives each advert unit its fixed text for logs and traces; a value outside the enum yields "?"
 * rather than a null pointer.
 */
#include "host/services/AdNetwork.h"

namespace kw {

const char* AdUnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::AutoRewarded:
            return "auto-rewarded";
        case AdUnit::Rewarded:
            return "rewarded";
        case AdUnit::AutoInterstitial:
            return "auto-interstitial";
        case AdUnit::Interstitial:
            return "interstitial";
        case AdUnit::Banner:
            return "banner";
    }
    return "?";
}

}  // namespace kw

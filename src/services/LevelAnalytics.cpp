/*
 * Starts the engine's analytics service and forwards level and advert events to it. Start asks for
 * initialisation, moves the answer to the main thread and begins data collection there; BInit
 * turns true only after both steps succeed. The static reporters test that flag first, so events
 * sent earlier are dropped, not queued.
 */
#include "services/LevelAnalytics.h"

#include <exception>

#include "host/core/MainThread.h"
#include "host/platform/Log.h"
#include "host/services/Services.h"

namespace kw {

bool LevelAnalytics::BInit = false;
KW_STATIC(LevelAnalytics, BInit)

void LevelAnalytics::Start() {
    Services::Engine().Initialize([](bool ok, const std::string& error) {
        // The answer may come on the service's own thread; collection starts on the main one.
        MainThread::Post([ok, error] {
            if (!ok) {
                log::Error("LevelAnalytics: the analytics service did not start: " + error);
                return;
            }
            // A std::exception here is logged and skips the line that sets BInit, so a failed
            // start does not turn reporting on.
            try {
                Services::Engine().StartDataCollection();
            } catch (const std::exception& e) {
                log::Error(std::string("LevelAnalytics: data collection did not start: ") +
                           e.what());
                return;
            }
            BInit = true;
        });
    });
}

void LevelAnalytics::GameLevel(int level) {
    if (!BInit) return;
    Services::Engine().CustomEvent("gameLevel", {{"level", int64_t{level}}});
}

void LevelAnalytics::GameLevel(int level, int coin, int tips, int tube) {
    if (!BInit) return;
    Services::Engine().CustomEvent("gameLevel", {{"level", int64_t{level}},
                                                 {"coin", int64_t{coin}},
                                                 {"tips", int64_t{tips}},
                                                 {"tube", int64_t{tube}}});
}

void LevelAnalytics::EventsAdReawrd(const std::string& name) {
    if (!BInit) return;
    AdImpressionRecord record;
    record.status = AdImpressionRecord::Status::Completed;
    record.provider = AdImpressionRecord::Provider::Other;
    // The one name fills both placement fields, so a banner report carries "banner" as id and as
    // name.
    record.placementId = name;
    record.placementName = name;
    Services::Engine().AdImpression(record);
}

void LevelAnalytics::Reflect(TypeBuilder&) {}

KW_COMPONENT(LevelAnalytics)

}  // namespace kw

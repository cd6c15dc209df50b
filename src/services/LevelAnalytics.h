#pragma once
// The engine vendor's analytics service: started at this component's start (the services
// initialised, then data collection), then told the level reached when the base falls and
// every advert impression. Every report is skipped while the service is not started.

#include <string>

#include "host/core/Singleton.h"

namespace kw {

class LevelAnalytics : public MonoSingleton<LevelAnalytics> {
public:
    // The service was initialised and collects data.
    static bool BInit;

    static void GameLevel(int level);
    static void GameLevel(int level, int coin, int tips, int tube);
    static void EventsAdReawrd(const std::string& name);

    void Start() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

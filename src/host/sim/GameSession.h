#pragma once
// One run of the game as a process sees it: the data dir, the opened store, the content
// and the world with its loaded scene. The sim and the window both drive one; Relaunch()
// is the application quitting and starting again on the same data dir.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/core/World.h"
#include "host/platform/Store.h"
#include "host/scene/Content.h"
#include "host/services/AnalyticsLog.h"
#include "host/services/LocalAdNetwork.h"
#include "host/services/LocalAppAnalytics.h"
#include "host/services/LocalEngineAnalytics.h"

namespace kw {

class GameSession {
public:
    struct Options {
        std::filesystem::path dataDir;     // prepared and writable
        std::filesystem::path contentDir;  // holds build.json
        std::string firstScene;            // name or index; empty: build index 0
        bool dev = false;                  // --dev: the developer buttons are built
        bool timedAdverts = false;         // adverts play out on their own (the window)
    };

    // Opens the store (StoreError), reads the content (ContentError) and loads the first
    // scene (ContentError).
    explicit GameSession(Options options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Where the saved game lives inside a data dir.
    static std::filesystem::path StorePath(const std::filesystem::path& dataDir) {
        return dataDir / "store.db";
    }

    World& world() { return *world_; }
    Store& store() { return *store_; }
    const Content& content() const { return *content_; }
    // The local ad network (installed as Services::Ads for the session's life); its
    // conditions outlive a relaunch.
    LocalAdNetwork& ads() { return ads_; }
    LocalAppAnalytics& appAnalytics() { return appAnalytics_; }
    LocalEngineAnalytics& engineAnalytics() { return engineAnalytics_; }

    // The application quits (OnApplicationQuit, then every object destroyed), every static
    // value goes back to its first value, the store is closed and opened again, and the
    // first scene loads in a new world. With awaySeconds, the local clock moves on that
    // long between the quit and the new start (the player was away; negative: the
    // device's clock was set back meanwhile).
    void Relaunch(double awaySeconds = 0);
    // One frame of the world (World::Frame), then, while keys of the saved game are unsaved
    // because the disk refused them, another try to write them once a second of real time.
    void Frame(double deltaTime, double realTime);
    // The application quits for good.
    void Quit();
    // Quits if not yet done, tries a last time to save every unsaved key and closes the
    // store. Throws StoreError naming how many keys are lost, counting those the relaunches
    // of this run could not save either.
    void Close();
    // Whether the application has quit. A quit the game asked for (Application::Quit) is
    // carried out here, so callers ask between frames.
    bool quit();

private:
    void Boot();
    void Shutdown();

    Options options_;
    // Declared before the world so that they outlive every component that calls them.
    AnalyticsLog analyticsLog_;
    LocalAdNetwork ads_;
    LocalAppAnalytics appAnalytics_{analyticsLog_};
    LocalEngineAnalytics engineAnalytics_{analyticsLog_};
    std::optional<Store> store_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<World> world_;
    bool quit_ = false;
    // Real time of this launch at which unsaved keys are tried again (below 0: not yet set).
    double retryAt_ = -1;
    // Keys the store still had unsaved when it was closed.
    size_t lostKeys_ = 0;
};

}  // namespace kw

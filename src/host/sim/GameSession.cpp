#include "host/sim/GameSession.h"

#include "host/core/MainThread.h"
#include "host/platform/Application.h"
#include "host/platform/FaultyDisk.h"
#include "host/platform/LocalClock.h"
#include "host/platform/Log.h"
#include "host/platform/Prefs.h"
#include "host/platform/TextFormat.h"
#include "host/platform/TraceWriter.h"
#include "host/scene/ContentError.h"
#include "host/scene/SceneManager.h"
#include "host/services/Services.h"

namespace kw {
namespace {

void TraceStoreWrite(std::string_view key, const StoreValue& value) {
    TraceWriter* t = Trace();
    if (!t) return;
    if (auto* i = std::get_if<int32_t>(&value)) {
        t->Event("store", {{"key", key}, {"value", *i}});
    } else if (auto* f = std::get_if<float>(&value)) {
        t->Event("store", {{"key", key}, {"value", *f}});
    } else if (auto* s = std::get_if<std::string>(&value)) {
        t->Event("store", {{"key", key}, {"value", *s}});
    } else {
        t->Event("store", {{"key", key}, {"deleted", true}});
    }
}

}  // namespace

GameSession::GameSession(Options options)
    : options_(std::move(options)), ads_(options_.timedAdverts) {
    content_ = std::make_unique<Content>(options_.contentDir);
    try {
        Boot();
    } catch (...) {
        // No destructor runs for a half-made session: take back what Boot installed, or
        // Prefs and the scene manager would keep pointing into it.
        Shutdown();
        throw;
    }
}

GameSession::~GameSession() {
    Shutdown();
}

void GameSession::Boot() {
    // A quit asked for before this launch (another session, a test's world) is not ours.
    Application::ClearQuitRequest();
    // Before the first scene: its developer buttons are kept or dropped as they wake.
    Application::SetDeveloperMode(options_.dev);
    const bool fullDisk = FaultyDisk::Requested();
    if (fullDisk) FaultyDisk::Install();
    store_.emplace(Store::Open(StorePath(options_.dataDir)));
    if (fullDisk) FaultyDisk::Fill();
    retryAt_ = -1;
    store_->SetObserver(TraceStoreWrite);
    Prefs::Use(&*store_);
    analyticsLog_.Open(options_.dataDir);
    Services::Install(&ads_, &appAnalytics_, &engineAnalytics_);
    Services::SetDataDir(options_.dataDir);
    world_ = std::make_unique<World>();
    SceneManager::Reset();
    SceneManager::SetContent(content_.get());
    SceneManager::SetLoadedCallback([](int index, const std::string& name) {
        if (TraceWriter* t = Trace()) t->Event("scene", {{"index", index}, {"name", name}});
    });
    const std::string& first = options_.firstScene;
    int32_t index = 0;
    if (first.empty() || ParseInt(first, index)) {
        if (index < 0 || index >= content_->SceneCount()) {
            throw ContentError(Content::DisplayPath(content_->BuildPath()), "", "", "",
                               "no scene " + first + " in the build list");
        }
        SceneManager::LoadScene(index);
    } else {
        if (content_->IndexOf(first) < 0) {
            throw ContentError(Content::DisplayPath(content_->BuildPath()), "", "", "",
                               "no scene named " + first + " in the build list");
        }
        SceneManager::LoadScene(first);
    }
}

void GameSession::Shutdown() {
    if (world_) {
        if (!quit_) world_->SendApplicationQuit();
        world_.reset();
    }
    SceneManager::Reset();
    SceneManager::SetContent(nullptr);
    SceneManager::SetLoadedCallback(nullptr);
    // The services forget this launch: what they still had to report is dropped with it.
    MainThread::Clear();
    Services::Install(nullptr, nullptr, nullptr);
    Services::SetDataDir({});
    ads_.Restart();
    appAnalytics_.Restart();
    engineAnalytics_.Restart();
    analyticsLog_.Close();
    Application::SetDeveloperMode(false);
    Prefs::Use(nullptr);
    if (store_) {
        // The quit above wrote the leave time: this is the last chance for what is unsaved.
        if (!store_->Flush()) {
            lostKeys_ += store_->Unsaved();
            log::Warning(log::Cat("closing the saved game with ", store_->Unsaved(),
                                  store_->Unsaved() == 1 ? " key" : " keys",
                                  " the disk did not take"));
        }
        store_.reset();
    }
}

void GameSession::Relaunch(double awaySeconds) {
    // Called from inside a script step, between frames: no frame of the world is running.
    Shutdown();
    // The player is away between the quit (which wrote the leave time) and the new start.
    if (awaySeconds != 0) LocalClock::Jump(awaySeconds);
    StaticRegistry::ResetAll();
    log::Info("relaunch: the game starts again on the same data dir");
    quit_ = false;
    Boot();
}

void GameSession::Frame(double deltaTime, double realTime) {
    world_->Frame(deltaTime, realTime);
    ads_.Advance(deltaTime);
    if (!store_->Unsaved()) {
        retryAt_ = -1;
    } else if (retryAt_ < 0) {
        retryAt_ = realTime + 1;
    } else if (realTime >= retryAt_) {
        store_->Flush();
        retryAt_ = realTime + 1;
    }
}

void GameSession::Close() {
    Shutdown();
    if (lostKeys_) {
        throw StoreError(log::Cat(
            "progress is lost: ", lostKeys_, lostKeys_ == 1 ? " key" : " keys",
            " of the saved game could not be written to ", StorePath(options_.dataDir).string()));
    }
}

void GameSession::Quit() {
    if (world_ && !quit_) world_->SendApplicationQuit();
    quit_ = true;
    Application::ClearQuitRequest();
}

bool GameSession::quit() {
    if (!quit_ && Application::QuitRequested()) Quit();
    return quit_;
}

}  // namespace kw

/*
 * Carries out scene changes apart from the call that asks for them, with all state in one Manager.
 * A plain load is an end-of-frame request that builds and commits in one go. An asynchronous load
 * is a queued job: Streamer works on the front one, first staging its objects, then raising the
 * progress over several frames and finally queueing Swap, which commits them. Both paths, when
 * they succeed, end in Loaded, which records the active scene and calls the callback.
 */
#include "host/scene/SceneManager.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "host/core/Reflection.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/platform/Log.h"
#include "host/scene/Content.h"
#include "host/scene/SceneLoader.h"

namespace kw {
namespace {

// Progress once the files are read and checked; streaming then rises to kReadyProgress.
constexpr float kStagedProgress = 0.1f;
constexpr float kReadyProgress = 0.9f;

// One queued load, its stage shown by its fields: no loader means not yet read, a loader means
// streaming, swapQueued means waiting for Swap. The state is held by shared pointer, so it can
// outlive the job.
struct AsyncJob {
    std::shared_ptr<AsyncLoad::State> state = std::make_shared<AsyncLoad::State>();
    int index = -1;
    std::string name;
    std::unique_ptr<SceneLoader> loader;  // set once staged
    double start = 0;                     // unscaled time when staged
    int frames = 0;                       // frames streamed since
    bool swapQueued = false;
};

// Drives the asynchronous loads once per frame, after the frame's end-of-frame requests.
class Streamer : public WorldSystem {
public:
    void AfterFrame() override;
};

// Jobs are held by pointer so that their addresses stay put while the queue changes; Swap
// recognises its job by address.
struct Manager {
    const Content* content = nullptr;
    std::function<void(int, const std::string&)> loaded;
    int activeIndex = -1;
    std::string activeName;
    std::deque<std::unique_ptr<AsyncJob>> jobs;
    Streamer streamer;
    bool resetHookSet = false;
};

Manager& M() {
    static Manager m;
    return m;
}

void EnsureResetHook() {
    Manager& m = M();
    if (m.resetHookSet) return;
    m.resetHookSet = true;
    // The hooks run once per ResetAll, so the next use registers again.
    StaticRegistry::AddResetHook([] {
        M().resetHookSet = false;
        SceneManager::Reset();
    });
}

// The build index for a request, or -1 after logging why there is none.
int Resolve(const char* what, int index) {
    const Content* content = M().content;
    if (!content) {
        log::Error(log::Cat(what, ": no content is set, nothing loads"));
        return -1;
    }
    if (index < 0 || index >= content->SceneCount()) {
        log::Error(log::Cat(what, ": no scene at build index ", index, " (the build list has ",
                            content->SceneCount(), ")"));
        return -1;
    }
    return index;
}

int Resolve(const char* what, std::string_view name) {
    const Content* content = M().content;
    // The index overload is called here just to log the missing content.
    if (!content) return Resolve(what, -1);
    const int index = content->IndexOf(name);
    if (index < 0) {
        log::Error(log::Cat(what, ": no scene named \"", name, "\" in the build list"));
        return -1;
    }
    return index;
}

// Records the active scene before the callback runs, so a callback that asks for it gets the new
// one.
void Loaded(int index, const std::string& name) {
    Manager& m = M();
    m.activeIndex = index;
    m.activeName = name;
    log::Info(log::Cat("scene ", name, " loaded (build index ", index, ")"));
    if (m.loaded) m.loaded(index, name);
}

// Checks the content again, since it may have been unset after the request. If Load throws, the
// active scene stays as recorded.
void LoadNow(int index, const std::string& name) {
    const Content* content = M().content;
    if (!content) {
        log::Error(log::Cat("LoadScene: the content went away before ", name, " could load"));
        return;
    }
    SceneLoader::Load(*content, name);
    Loaded(index, name);
}

// `expected` is compared but not dereferenced, as Reset may have freed it. The job leaves the
// queue before Commit, so a Reset called from a scene hook cannot free the loader in use.
void Swap(const AsyncJob* expected) {
    Manager& m = M();
    if (m.jobs.empty() || m.jobs.front().get() != expected) return;  // reset since
    std::unique_ptr<AsyncJob> job = std::move(m.jobs.front());
    m.jobs.pop_front();
    job->loader->Commit();
    job->state->progress = 1;
    job->state->done = true;
    Loaded(job->index, job->name);
}

void Streamer::AfterFrame() {
    Manager& m = M();
    if (m.jobs.empty()) return;
    AsyncJob& job = *m.jobs.front();
    if (job.swapQueued) return;
    if (!job.loader) {
        auto fail = [&] {
            job.state->failed = true;
            job.state->done = true;
            m.jobs.pop_front();  // `job` is gone from here on
        };
        if (!m.content) {
            log::Error(
                log::Cat("LoadSceneAsync: the content went away before ", job.name, " could load"));
            fail();
            return;
        }
        try {
            job.loader = std::make_unique<SceneLoader>(*m.content, job.name);
        } catch (...) {
            // Without dropping the job before the rethrow, it would stay at the front and the
            // broken file would be read again on the next call.
            fail();
            throw;  // a broken scene file: out of World::Frame
        }
        job.start = Time::UnscaledTime();
        job.state->progress = kStagedProgress;
        return;
    }
    ++job.frames;
    // The tiny addend keeps rounding from costing an extra frame when the time lands on the limit.
    const double byTime =
        std::min(1.0, (Time::UnscaledTime() - job.start + 1e-9) / SceneManager::kStreamSeconds);
    const double byFrames = std::min(1.0, double(job.frames) / SceneManager::kMinStreamFrames);
    // The slower measure counts. With frames of 0.25 s, the first gives time 0.5 and frames 1/3,
    // so progress is about 0.37; the second gives 1 and 2/3, about 0.63; the third completes both.
    const double streamed = std::min(byTime, byFrames);
    job.state->progress =
        kStagedProgress + static_cast<float>(streamed) * (kReadyProgress - kStagedProgress);
    if (streamed >= 1.0) {
        job.state->progress = kReadyProgress;
        // Set before the request is made: with no frame running, the request runs at once and Swap
        // frees `job`, which must not be touched afterwards.
        job.swapQueued = true;
        const AsyncJob* expected = &job;
        World::Current().AtEndOfFrame([expected] { Swap(expected); });
    }
}

// Callers must have resolved the index first, as the content is used here without a check.
AsyncLoad StartAsync(int index) {
    Manager& m = M();
    auto job = std::make_unique<AsyncJob>();
    job->index = index;
    job->name = m.content->SceneName(index);
    AsyncLoad handle(job->state);
    m.jobs.push_back(std::move(job));
    // Systems may not be added while the world walks them (a button's pointer handler
    // asking for a load); at the end of the frame it is safe. Removing first keeps one.
    World::Current().AtEndOfFrame([] {
        World& w = World::Current();
        w.RemoveSystem(&M().streamer);
        w.AddSystem(&M().streamer);
    });
    return handle;
}

}  // namespace

void SceneManager::SetContent(const Content* content) {
    EnsureResetHook();
    M().content = content;
}

const Content* SceneManager::GetContent() {
    return M().content;
}

void SceneManager::LoadScene(int index) {
    EnsureResetHook();
    if (Resolve("LoadScene", index) < 0) return;
    const std::string name = M().content->SceneName(index);
    World::Current().AtEndOfFrame([index, name] { LoadNow(index, name); });
}

void SceneManager::LoadScene(std::string_view name) {
    EnsureResetHook();
    const int index = Resolve("LoadScene", name);
    if (index >= 0) LoadScene(index);
}

AsyncLoad SceneManager::LoadSceneAsync(int index) {
    EnsureResetHook();
    if (Resolve("LoadSceneAsync", index) < 0) return AsyncLoad();
    return StartAsync(index);
}

AsyncLoad SceneManager::LoadSceneAsync(std::string_view name) {
    EnsureResetHook();
    const int index = Resolve("LoadSceneAsync", name);
    if (index < 0) return AsyncLoad();
    return StartAsync(index);
}

int SceneManager::ActiveSceneIndex() {
    return M().activeIndex;
}

std::string SceneManager::ActiveSceneName() {
    return M().activeName;
}

void SceneManager::SetLoadedCallback(std::function<void(int, const std::string&)> fn) {
    EnsureResetHook();
    M().loaded = std::move(fn);
}

// Pending jobs are marked done as well as failed, so code polling a handle stops waiting. A Swap
// still queued for one of them then finds it gone and does nothing.
void SceneManager::Reset() {
    Manager& m = M();
    m.activeIndex = -1;
    m.activeName.clear();
    for (auto& job : m.jobs) {
        job->state->failed = true;
        job->state->done = true;
    }
    m.jobs.clear();  // frees what was staged, if its world still stands
    if (World* w = World::TryCurrent()) w->RemoveSystem(&m.streamer);
}

}  // namespace kw

#pragma once
// The handle LoadSceneAsync returns: game code polls it each frame to show a loading bar.
// An empty (default) handle reads as done and failed.

#include <memory>

namespace kw {

class AsyncLoad {
public:
    // What the SceneManager updates as the load goes on.
    struct State {
        float progress = 0;
        bool done = false;
        bool failed = false;
    };

    AsyncLoad() = default;
    explicit AsyncLoad(std::shared_ptr<const State> state) : state_(std::move(state)) {}

    // 0 when asked, rising over several frames to 0.9, then 1 once the new scene is live.
    float progress() const { return state_ ? state_->progress : 0.0f; }
    // True once the new scene is live, or once the load has failed.
    bool isDone() const { return !state_ || state_->done; }
    // True if nothing was or will be loaded (bad index or name, or a broken file).
    bool failed() const { return !state_ || state_->failed; }

private:
    std::shared_ptr<const State> state_;
};

}  // namespace kw

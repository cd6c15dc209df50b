/*
 * Loads a scene in the background as soon as its object starts, and feeds a progress bar until the
 * load is done. Start only launches the routine, which then takes one step per frame.
 */
#include "flow/LevelLoading.h"

#include <string>

#include "host/core/GameObject.h"
#include "host/platform/Log.h"
#include "host/scene/AsyncLoad.h"
#include "host/scene/Content.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Image.h"

namespace kw {

void LevelLoading::Start() {
    StartRoutine(LoadAsynchronously());
}

Routine LevelLoading::LoadAsynchronously() {
    AsyncLoad load = SceneManager::LoadSceneAsync(sceneID);
    bool warned = false;
    while (!load.isDone()) {
        if (Image* bar = sceneProgress.Get()) {
            // Scaled so that the bar is full once progress reaches kFullAt, even if the load is
            // not done yet.
            bar->SetFillAmount(load.progress() / kFullAt);
        } else if (!warned) {
            warned = true;
            log::Warning(log::Cat("LevelLoading on ", gameObject().Path(),
                                  ": no progress bar, the load goes on without one"));
        }
        // Hands control back for a frame; without it the loop would spin and block the game.
        co_await NextFrame();
    }
}

std::optional<ContentProblem> LevelLoading::CheckContent() const {
    const Content* content = SceneManager::GetContent();
    // Without content the index cannot be judged and passes. With 3 scenes, 0 to 2 are accepted.
    if (content && (sceneID < 0 || sceneID >= content->SceneCount())) {
        return ContentProblem{"sceneID",
                              log::Cat("no scene at build index ", sceneID, " (the build list has ",
                                       content->SceneCount(), ")")};
    }
    return std::nullopt;
}

void LevelLoading::Reflect(TypeBuilder& t) {
    t.Field("sceneID", &LevelLoading::sceneID);
    t.Field("sceneProgress", &LevelLoading::sceneProgress);
}

KW_COMPONENT(LevelLoading)

}  // namespace kw

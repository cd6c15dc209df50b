#pragma once
// The loading screen: as soon as it starts it loads another scene in the background and
// fills a progress bar while the load runs; the new scene replaces this one when it is in.
// The bar reads full at 90 % of the load's progress (progress / 0.9); a load that is over
// before the first look leaves the bar as the designer drew it.

#include <cstdint>
#include <optional>

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Routine.h"

namespace kw {

class Image;

class LevelLoading : public Component {
public:
    // Build index of the scene to load.
    int32_t sceneID = 0;
    // The progress bar, drawn by its fill amount.
    Ref<Image> sceneProgress;

    // The share of the load's progress at which the bar reads full.
    static constexpr float kFullAt = 0.9f;

    void Start() override;
    // sceneID must name a scene of the build list (when the content is known).
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    Routine LoadAsynchronously();
};

}  // namespace kw

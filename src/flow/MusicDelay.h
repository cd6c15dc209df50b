#pragma once
// A piece of music that starts a while after it is asked for (a button or an animation
// event calls StartMusic). It plays the sound source of its own object.

#include <optional>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class SoundSource;

class MusicDelay : public Component {
public:
    // Game seconds from StartMusic to the music (stretched by the time scale, held by a pause).
    float _delayTimer = 0;
    // The music: the sound source of this object, taken at start.
    Ref<SoundSource> _auidoSource;

    // Starts one more delayed start; each call plays the music once when its wait ends.
    void StartMusic();

    void Start() override;
    // _delayTimer must be 0 or more.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);

private:
    Routine PlayAfterDelay();
};

}  // namespace kw

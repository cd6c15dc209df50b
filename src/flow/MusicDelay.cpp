/*
 * Plays the object's sound source after a wait: StartMusic launches a routine that waits for
 * _delayTimer and then plays what Start looked up.
 */
#include "flow/MusicDelay.h"

#include "host/core/GameObject.h"
#include "host/media/SoundSource.h"
#include "host/platform/Log.h"

namespace kw {

void MusicDelay::Start() {
    _auidoSource = GetComponent<SoundSource>();
}

void MusicDelay::StartMusic() {
    // On an inactive object StartRoutine only logs a warning, so no music follows.
    StartRoutine(PlayAfterDelay());
}

Routine MusicDelay::PlayAfterDelay() {
    co_await Wait(_delayTimer);
    if (SoundSource* music = _auidoSource.Get()) {
        music->Play();
    } else {
        log::Warning(log::Cat("MusicDelay on ", gameObject().Path(), ": no sound source to play"));
    }
}

std::optional<ContentProblem> MusicDelay::CheckContent() const {
    // Written as a negated comparison so that NaN is refused too; `_delayTimer < 0` would let it
    // through.
    if (!(_delayTimer >= 0)) {
        return ContentProblem{"_delayTimer", log::Cat("must be 0 or more, got ", _delayTimer)};
    }
    return std::nullopt;
}

void MusicDelay::Reflect(TypeBuilder& t) {
    t.Field("_delayTimer", &MusicDelay::_delayTimer);
    t.Method("StartMusic", &MusicDelay::StartMusic);
}

KW_COMPONENT(MusicDelay)

}  // namespace kw

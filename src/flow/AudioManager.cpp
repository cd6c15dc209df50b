/*
 * Plays effects from a designer-filled table by index and, separately, sets the mute flag on the
 * sound sources that a scene search returns. Muting does not go through the table, so neither path
 * depends on the other.
 */
#include "flow/AudioManager.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/SoundSource.h"
#include "host/platform/Log.h"

namespace kw {

void AudioManager::SFXPlay(int id) {
    // The sign is tested first, because the cast to size_t would turn -1 into a huge index.
    if (id < 0 || static_cast<size_t>(id) >= Sfx.size()) {
        log::Warning(
            log::Cat("AudioManager: no sound effect number ", id, " (Sfx holds ", Sfx.size(), ")"));
        return;
    }
    SoundSource* sound = Sfx[static_cast<size_t>(id)].Get();
    if (!sound) {
        log::Warning(log::Cat("AudioManager: sound effect number ", id, " is not set"));
        return;
    }
    sound->Play();
}

void AudioManager::MuteAudio(bool _ismute) {
    // Taken anew each time: a source made later (a spawned unit, a reloaded scene) starts as
    // its scene sets it.
    _audios.clear();
    for (SoundSource* source : FindObjectsOfType<SoundSource>()) {
        _audios.emplace_back(source);
        source->mute = _ismute;
    }
}

std::optional<ContentProblem> AudioManager::CheckContent() const {
    if (Sfx.size() < static_cast<size_t>(kSfxCount)) {
        return ContentProblem{"Sfx", log::Cat("needs at least ", kSfxCount,
                                              " entries (numbers 0 to 12), got ", Sfx.size())};
    }
    return std::nullopt;
}

void AudioManager::Reflect(TypeBuilder& t) {
    t.Field("Sfx", &AudioManager::Sfx);
    t.Method("SFXPlay", &AudioManager::SFXPlay);
    // The cast picks the int overload; the name alone would be ambiguous between the bool and int
    // versions.
    t.Method("MuteAudio", static_cast<void (AudioManager::*)(int)>(&AudioManager::MuteAudio));
}

KW_COMPONENT(AudioManager)

}  // namespace kw

#pragma once
// The game's short sound effects, played by number, and the sound switch that mutes or
// unmutes every sound source of the scene. It sits on the menu's object; the spell
// buttons, the rampage and the mine find it in the scene.
//
// Numbers: 1 stun cast, 2 mine placed, 4 ice cast, 7 game started from the menu, 8 rampage
// started, 10 heal cast, 11 meteor cast, 12 bomber cast; 0, 3, 5, 6 and 9 are not played.

#include <optional>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class SoundSource;

class AudioManager : public Component {
public:
    // Sound effects by number; at least 13 entries (numbers 0 to 12), unused ones may be empty.
    std::vector<Ref<SoundSource>> Sfx;
    // The sources switched by the last MuteAudio call.
    std::vector<Ref<SoundSource>> _audios;

    // Sound-effect numbers the table holds at least (0 to 12).
    static constexpr int kSfxCount = 13;

    // Starts sound effect `id` from its beginning; a number outside Sfx logs and plays nothing.
    void SFXPlay(int id);
    // Mutes (true) or unmutes every sound source on an active object right now.
    void MuteAudio(bool _ismute);
    // The same for the sound switch's binding: 0 unmutes, anything else mutes.
    void MuteAudio(int _ismute) { MuteAudio(_ismute != 0); }

    // Sfx must cover numbers 0 to 12.
    std::optional<ContentProblem> CheckContent() const override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

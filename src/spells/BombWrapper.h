#pragma once
// A bomb on the field: it blows up when the player taps it, or by itself 15 s after it was
// dropped. The blast is the designer's explosion effect (its object carries the blast
// damage), moved to the bomb, heard, played, and cleared 6 s later; the bomb goes at once.
// A bomb blows up once, also when a tap and the end of its fuse meet in one frame, and an
// explosion that another bomb has already used up is not touched again.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class ParticleEffect;
class SoundSource;

class BombWrapper : public Component {
public:
    // Seconds from the drop to the blast when nobody taps the bomb.
    static constexpr float kFuseSeconds = 15;
    // The explosion's object is cleared this many seconds after the blast.
    static constexpr float kBlastSeconds = 6;
    // The blast stands this high above the bomb.
    static constexpr float kBlastHeight = 1.2f;

    // Designer: the explosion (its object carries BombParticle).
    Ref<ParticleEffect> boolParticle;
    // Designer: the explosion's sound.
    Ref<SoundSource> _audioSource;

    // Blows the bomb up now (once).
    void Boom();

    void Start() override;
    void OnPointerDown(const PointerEvent& event) override;
    static void Reflect(TypeBuilder& t);

private:
    Routine BoombDetected();

    bool _exploded = false;
};

}  // namespace kw

#pragma once
// A catapult: while play is on it fires its shot effect on a timer, the first time 8 to
// 10 s after it starts, then every attackTImer seconds. With play off it holds its fire
// and its timer. The shot's damage comes from the damage component on the shot's particles.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Animator;
class ParticleEffect;
class SoundSource;

class Mortira : public Component {
public:
    // Designer: seconds between shots.
    float attackTImer = 0;
    // Designer: the shot.
    Ref<ParticleEffect> particle;
    // Designer: the catapult's animator (trigger "attack").
    Ref<Animator> _animator;
    // Seconds to the next shot.
    float _timer = 0;

    // The first shot comes this many seconds after start, at random.
    static constexpr float kFirstShotMin = 8;
    static constexpr float kFirstShotMax = 10;

    void Start() override;
    void Update() override;
    static void Reflect(TypeBuilder& t);

private:
    Ref<SoundSource> _audioSource;
};

}  // namespace kw

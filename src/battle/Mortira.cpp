/*
 * Runs the catapult's shot timer and starts effect, animation and sound together. Start sets a
 * random first delay; Update counts it down and then reloads it from attackTImer.
 */
#include "battle/Mortira.h"

#include "flow/MenuUI.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/media/Animator.h"
#include "host/media/ParticleEffect.h"
#include "host/media/SoundSource.h"

namespace kw {

void Mortira::Start() {
    _audioSource = GetComponent<SoundSource>();
    // Overwrites any designer value of `_timer`, so several catapults don't fire their first shot
    // together.
    _timer = Random::Range(kFirstShotMin, kFirstShotMax);
}

void Mortira::Update() {
    if (!MenuUI::IsGame) return;
    // Firing and counting down exclude each other: the shot comes on the frame after the timer
    // reaches zero.
    if (_timer <= 0) {
        if (ParticleEffect* p = particle.Get()) p->Play();
        if (Animator* a = _animator.Get()) a->SetTrigger("attack");
        _timer = attackTImer;
        if (SoundSource* s = _audioSource.Get()) s->Play();
    } else {
        _timer -= Time::DeltaTime();
    }
}

void Mortira::Reflect(TypeBuilder& t) {
    t.Field("attackTImer", &Mortira::attackTImer);
    t.Field("particle", &Mortira::particle);
    t.Field("_animator", &Mortira::_animator);
    t.Field("_timer", &Mortira::_timer);
}

KW_COMPONENT(Mortira)

}  // namespace kw

#include "spells/BombWrapper.h"

#include "host/core/GameObject.h"
#include "host/media/ParticleEffect.h"
#include "host/media/SoundSource.h"

namespace kw {
namespace {

bool IsWithin(const GameObject* object, const GameObject& ancestor) {
    for (const GameObject* o = object; o; o = o->parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

}  // namespace

void BombWrapper::Start() {
    StartRoutine(BoombDetected());
}

Routine BombWrapper::BoombDetected() {
    co_await Wait(kFuseSeconds);
    Boom();
}

void BombWrapper::OnPointerDown(const PointerEvent&) {
    Boom();
}

void BombWrapper::Boom() {
    if (_exploded) return;
    _exploded = true;
    GameObject& bomb = gameObject();
    // Another bomb may have used the explosion up already: then this one goes quietly.
    if (ParticleEffect* blast = boolParticle.Get()) {
        GameObject& fx = blast->gameObject();
        // An explosion carried inside the bomb leaves it first, to outlive it.
        if (IsWithin(&fx, bomb)) fx.SetParent(nullptr);
        fx.transform.SetPosition(bomb.transform.Position() + Vec3{0, kBlastHeight, 0});
        fx.SetActive(true);
        if (SoundSource* sound = _audioSource.Get()) sound->Play();
        blast->Play();
        Destroy(fx, kBlastSeconds);
    }
    Destroy(bomb);
}

void BombWrapper::Reflect(TypeBuilder& t) {
    t.Field("boolParticle", &BombWrapper::boolParticle);
    t.Field("_audioSource", &BombWrapper::_audioSource);
    t.Method("Boom", &BombWrapper::Boom);
}

KW_COMPONENT(BombWrapper)

}  // namespace kw

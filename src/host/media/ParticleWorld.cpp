#include "host/media/ParticleWorld.h"

#include <algorithm>
#include <exception>

#include "host/core/GameObject.h"
#include "host/core/HookFailures.h"
#include "host/core/Time.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

// Calls OnParticleCollision on every enabled component of `target`; a throwing handler
// fails alone, with one log line, like every other hook.
void SendTo(GameObject& target, const Ref<GameObject>& other) {
    std::vector<Ref<Component>> receivers;
    receivers.reserve(target.components().size());
    for (const auto& c : target.components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        GameObject* o = other.Get();
        if (!o) return;
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            c->OnParticleCollision(*o);
        } catch (const std::exception& e) {
            HookFailures::Report(log::Cat("OnParticleCollision of ", c->Type().name, " on ",
                                          target.Path(), " failed: ", e.what()));
        }
    }
}

bool Receives(const GameObject* o) {
    return o && !o->destroyPending();
}

}  // namespace

void ParticleWorld::Add(ParticleEffect* effect) {
    if (std::find(effects_.begin(), effects_.end(), effect) == effects_.end()) {
        effects_.push_back(effect);
    }
}

void ParticleWorld::Remove(ParticleEffect* effect) {
    effects_.erase(std::remove(effects_.begin(), effects_.end(), effect), effects_.end());
}

uint64_t ParticleWorld::NextSeed() {
    // splitmix64 of a counter: well-spread, never zero in practice (xorshift needs non-zero).
    uint64_t z = (++seeds_) * 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return z ? z : 0x2545f4914f6cdd1dull;
}

void ParticleWorld::FixedStep() {
    const float dt = Time::FixedDeltaTime();
    stats_ = {};
    hits_.clear();
    // Nothing runs game code while the effects move, so the list holds still.
    for (ParticleEffect* e : effects_) {
        if (!e->IsAlive()) continue;
        e->Step(dt, hits_, stats_.casts);
        stats_.particles += e->AliveCount();
    }
    stats_.hits = static_cast<int>(hits_.size());
    if (hits_.empty()) return;
    // Handlers may emit, enable effects or cast again: deliver from a list of our own.
    std::vector<ParticleCollision> batch;
    batch.swap(hits_);
    for (const ParticleCollision& hit : batch) Deliver(hit);
    current_ = nullptr;
    batch.clear();
    if (hits_.empty()) hits_.swap(batch);  // keep the capacity for the next step
}

void ParticleWorld::Deliver(const ParticleCollision& hit) {
    // An object marked for destruction by an earlier handler hears no more hits.
    GameObject* self = hit.effectObject.Get();
    GameObject* other = hit.hitObject.Get();
    if (!Receives(self) || !Receives(other)) return;
    current_ = &hit;
    SendTo(*other, hit.effectObject);
    if (other == self) return;
    // The hit happened: a handler on the hit side that destroys either object does not
    // take it back from the effect's side.
    if (GameObject* own = hit.effectObject.Get(); own && hit.hitObject) SendTo(*own, hit.hitObject);
}

void ParticleWorld::OnObjectFreed(GameObject& object) {
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [&](ParticleEffect* e) { return &e->gameObject() == &object; }),
                   effects_.end());
}

}  // namespace kw

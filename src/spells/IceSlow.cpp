/*
 * Particle hits add enemies' agents to held_ or renew their time there, and Update counts each
 * entry down and restores the saved speed. Disabling the component restores all of them at once.
 */
#include "spells/IceSlow.h"

#include "battle/Enemy.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/nav/NavAgent.h"

namespace kw {

void IceSlow::OnParticleCollision(GameObject& other) {
    Enemy* enemy = other.GetComponent<Enemy>();
    NavAgent* agent = enemy ? enemy->_agent.Get() : nullptr;
    if (!agent || enemy->isdead) return;
    for (Held& h : held_) {
        if (h.agent.Get() == agent) {
            // Just the time is renewed: applying a factor of 0.5 again would take a speed of 4 to
            // 2, then to 1.
            h.left = slowSeconds;
            return;
        }
    }
    // The speed is saved before it is scaled, or the slowed value would be given back later.
    held_.push_back({agent, agent->speed, slowSeconds});
    agent->speed *= slowFactor;
}

void IceSlow::Update() {
    const float dt = Time::DeltaTime();
    for (size_t i = 0; i < held_.size();) {
        Held& h = held_[i];
        h.left -= dt;
        NavAgent* agent = h.agent.Get();
        if (agent && h.left > 0) {
            ++i;
            continue;
        }
        if (agent) agent->speed = h.speed;
        // The next entry moves into slot i, so i stays put.
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void IceSlow::OnDisable() {
    ReleaseAll();
}

void IceSlow::ReleaseAll() {
    for (Held& h : held_) {
        if (NavAgent* agent = h.agent.Get()) agent->speed = h.speed;
    }
    held_.clear();
}

std::optional<ContentProblem> IceSlow::CheckContent() const {
    if (!(slowFactor >= 0 && slowFactor <= 1))
        return ContentProblem{"slowFactor", "must lie in 0..1"};
    if (!(slowSeconds > 0)) return ContentProblem{"slowSeconds", "must be above 0"};
    return std::nullopt;
}

void IceSlow::Reflect(TypeBuilder& t) {
    t.Field("slowFactor", &IceSlow::slowFactor);
    t.Field("slowSeconds", &IceSlow::slowSeconds);
}

KW_COMPONENT(IceSlow)

}  // namespace kw

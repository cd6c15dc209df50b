#pragma once
// Steps every enabled ParticleEffect in the fixed step (after FixedUpdate) and delivers
// the particle hits found in that step once every effect has moved, each to both objects
// only while both are alive and not marked for destruction. The renderer walks Effects().

#include <cstdint>
#include <vector>

#include "host/core/World.h"
#include "host/media/ParticleEffect.h"

namespace kw {

class ParticleWorld : public WorldSystem {
public:
    // Figures of the last fixed step, for statistics and benchmarks.
    struct StepStats {
        int particles = 0;  // alive after the step
        int casts = 0;      // collider sweeps made
        int hits = 0;       // collisions found
    };

    // Registration from an effect's OnEnable / OnDisable.
    void Add(ParticleEffect* effect);
    void Remove(ParticleEffect* effect);
    // The enabled effects, in the order they were enabled.
    const std::vector<ParticleEffect*>& Effects() const { return effects_; }
    // While OnParticleCollision runs: the hit being delivered (its point and normal); else null.
    const ParticleCollision* CurrentCollision() const { return current_; }
    const StepStats& LastStep() const { return stats_; }
    // A new seed for an effect's random draws (effects draw apart from the game's Random, so
    // adding an effect leaves the game's sequence alone).
    uint64_t NextSeed();

    void FixedStep() override;
    void OnObjectFreed(GameObject& object) override;

private:
    void Deliver(const ParticleCollision& hit);

    std::vector<ParticleEffect*> effects_;
    std::vector<ParticleCollision> hits_;
    const ParticleCollision* current_ = nullptr;
    StepStats stats_;
    uint64_t seeds_ = 0;
};

}  // namespace kw

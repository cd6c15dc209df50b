#pragma once
// A particle emitter: sparks, arrows of a volley, a flamethrower's flames. While it plays it
// emits `rate` particles a second (plus `burstCount` at the start of each cycle) from its
// object's position, along the object's forward axis within a cone of `spreadAngle`
// degrees. Particles fly under gravity for `lifetime` seconds, simulated in the fixed step
// by ParticleWorld; with `collide` on, each particle's step is swept against the colliders
// of `collisionMask`, and a hit calls OnParticleCollision on the hit object's components
// (other = this effect's object) and on this effect's object's components (other = the hit
// object), then the particle dies or bounces. Headless nothing is drawn; the renderer reads
// Positions() and Ages().

#include <cstdint>
#include <optional>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace kw {

class ParticleWorld;

// What becomes of a particle that hits a collider.
enum class ParticleHit { Die, Bounce };

}  // namespace kw

KW_ENUM_NAMES(kw::ParticleHit, "Die", "Bounce")

namespace kw {

// One particle hit, delivered after the fixed step that found it.
struct ParticleCollision {
    Ref<GameObject> effectObject;  // the emitting effect's object
    Ref<GameObject> hitObject;     // the object of the collider hit
    Vec3 point;                    // where it hit
    Vec3 normal;                   // the collider's surface normal there
};

class ParticleEffect : public Component {
public:
    // Seconds of one emission cycle.
    float duration = 5;
    // Starts a new cycle (and burst) when one ends, until stopped.
    bool loop = true;
    // Plays whenever the effect is enabled (first time: when it wakes).
    bool playOnAwake = true;
    // Particles emitted per second of game time while playing.
    float rate = 10;
    // Particles emitted at once at the start of each cycle.
    int32_t burstCount = 0;
    // Emission stops while this many particles are alive.
    int32_t maxParticles = 1000;
    // Metres per second along the emission direction.
    float startSpeed = 5;
    // Half-angle in degrees of the emission cone around the forward axis (0: a straight jet).
    float spreadAngle = 25;
    // Seconds a particle lives.
    float lifetime = 5;
    // Downward acceleration in m/s^2 (9.81 for falling like a stone).
    float gravity = 0;
    // Particle radius in metres, drawn and swept against colliders.
    float radius = 0.05f;
    // Sweeps every particle's step against colliders.
    bool collide = false;
    // Layers the particles hit: bit n is layer n; -1 is every layer.
    int32_t collisionMask = -1;
    // Die or Bounce on a hit.
    ParticleHit onHit = ParticleHit::Die;
    // Share of the speed into the surface kept when bouncing (0: slides, 1: elastic).
    float bounciness = 0.5f;
    Color color;

    static void Reflect(TypeBuilder& t);
    // Positive lifetime and duration, non-negative counts, spread within 0..180.
    std::optional<ContentProblem> CheckContent() const override;

    // Starts emitting from a new cycle; nothing if it already plays or is disabled.
    void Play();
    // Stops emitting; live particles fly on until they expire or hit.
    void Stop();
    // Removes every live particle (emission goes on if playing).
    void Clear();
    // Emits `count` particles now (up to maxParticles), playing or not.
    void Emit(int count);
    // True while emitting: from Play until Stop or the end of a non-looping cycle.
    bool isPlaying() const { return emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return emitting_ || !positions_.empty(); }
    int AliveCount() const { return static_cast<int>(positions_.size()); }
    // Particles emitted since the effect was made.
    int64_t EmittedCount() const { return emitted_; }

    // Live particles for drawing, index-aligned: world positions, velocities, ages (seconds).
    const std::vector<Vec3>& Positions() const { return positions_; }
    const std::vector<Vec3>& Velocities() const { return velocities_; }
    const std::vector<float>& Ages() const { return ages_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ParticleWorld;

    // One fixed step of `dt` seconds: emission, motion, expiry, collision. Hits are
    // appended to `hits`; the number of sweeps made is added to `casts`.
    void Step(float dt, std::vector<ParticleCollision>& hits, int& casts);
    // Emits `count` particles spread evenly over the `dt` seconds that follow.
    void EmitSpread(int count, float dt);
    void Kill(size_t i);
    float NextRandom();

    std::vector<Vec3> positions_;
    std::vector<Vec3> velocities_;
    std::vector<float> ages_;          // negative: born later within the coming step
    ParticleWorld* system_ = nullptr;  // set while enabled (registered)
    double emitCredit_ = 0;            // fractional particles owed by `rate`
    float cycleTime_ = 0;
    int64_t emitted_ = 0;
    uint64_t random_ = 0;
    bool emitting_ = false;
    bool burstPending_ = false;
};

}  // namespace kw

#include "host/media/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/media/ParticleWorld.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

constexpr float kPi = 3.14159265358979f;
// Sums of float steps land a hair short of whole cycles; a cycle or a particle that ends
// within this of now counts as ended.
constexpr float kTimeEpsilon = 1e-5f;
// A bounced particle restarts this far off the surface, so its next sweep does not begin
// inside the collider it left.
constexpr float kBounceSkin = 1e-3f;

}  // namespace

void ParticleEffect::Reflect(TypeBuilder& t) {
    t.Field("duration", &ParticleEffect::duration);
    t.Field("loop", &ParticleEffect::loop);
    t.Field("playOnAwake", &ParticleEffect::playOnAwake);
    t.Field("rate", &ParticleEffect::rate);
    t.Field("burstCount", &ParticleEffect::burstCount);
    t.Field("maxParticles", &ParticleEffect::maxParticles);
    t.Field("startSpeed", &ParticleEffect::startSpeed);
    t.Field("spreadAngle", &ParticleEffect::spreadAngle);
    t.Field("lifetime", &ParticleEffect::lifetime);
    t.Field("gravity", &ParticleEffect::gravity);
    t.Field("radius", &ParticleEffect::radius);
    t.Field("collide", &ParticleEffect::collide);
    t.Field("collisionMask", &ParticleEffect::collisionMask);
    t.Field("onHit", &ParticleEffect::onHit);
    t.Field("bounciness", &ParticleEffect::bounciness);
    t.Field("color", &ParticleEffect::color);
    t.Method("Play", &ParticleEffect::Play);
    t.Method("Stop", &ParticleEffect::Stop);
    t.Method("Clear", &ParticleEffect::Clear);
    t.Method("Emit", &ParticleEffect::Emit);
}

std::optional<ContentProblem> ParticleEffect::CheckContent() const {
    // Written so that NaN fails every check.
    struct Check {
        const char* field;
        float value;
        bool ok;
        const char* rule;
    } checks[] = {
        {"duration", duration, duration > 0, "above 0"},
        {"lifetime", lifetime, lifetime > 0, "above 0"},
        {"rate", rate, rate >= 0, "0 or more"},
        {"burstCount", static_cast<float>(burstCount), burstCount >= 0, "0 or more"},
        {"maxParticles", static_cast<float>(maxParticles), maxParticles >= 0, "0 or more"},
        {"radius", radius, radius >= 0, "0 or more"},
        {"spreadAngle", spreadAngle, spreadAngle >= 0 && spreadAngle <= 180, "from 0 to 180"},
        {"bounciness", bounciness, bounciness >= 0 && bounciness <= 1, "from 0 to 1"},
    };
    for (const Check& c : checks) {
        if (!c.ok) return ContentProblem{c.field, log::Cat("must be ", c.rule, ", got ", c.value)};
    }
    return std::nullopt;
}

void ParticleEffect::OnEnable() {
    system_ = &World::Current().System<ParticleWorld>();
    system_->Add(this);
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    // A hidden effect neither simulates nor keeps its particles, and plays afresh when shown.
    emitting_ = false;
    Clear();
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

void ParticleEffect::OnDestroy() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

void ParticleEffect::Play() {
    if (!system_) {
        log::Warning(log::Cat("ParticleEffect on ", gameObject().Path(), ": Play while disabled"));
        return;
    }
    if (emitting_) return;
    emitting_ = true;
    burstPending_ = true;
    cycleTime_ = 0;
    emitCredit_ = 0;
}

void ParticleEffect::Stop() {
    emitting_ = false;
    burstPending_ = false;
}

void ParticleEffect::Clear() {
    positions_.clear();
    velocities_.clear();
    ages_.clear();
}

void ParticleEffect::Emit(int count) {
    if (!system_) {
        log::Warning(log::Cat("ParticleEffect on ", gameObject().Path(), ": Emit while disabled"));
        return;
    }
    EmitSpread(count, 0);
}

float ParticleEffect::NextRandom() {
    // The seed is taken at the first particle, so an effect that never emits (a spell's
    // effect that is never cast) leaves the seeds of every other effect as they were.
    if (random_ == 0) random_ = World::Current().System<ParticleWorld>().NextSeed();
    // xorshift64*: the effect's own sequence, the same on every platform.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    return static_cast<float>((random_ * 2685821657736338717ull) >> 40) * (1.0f / 16777216.0f);
}

void ParticleEffect::EmitSpread(int count, float dt) {
    const size_t cap = maxParticles > 0 ? static_cast<size_t>(maxParticles) : 0;
    const size_t room = cap > positions_.size() ? cap - positions_.size() : 0;
    const size_t n = std::min(room, count > 0 ? static_cast<size_t>(count) : size_t{0});
    if (n == 0) return;
    if (positions_.capacity() < cap) {  // only when the designer raised the cap
        positions_.reserve(cap);
        velocities_.reserve(cap);
        ages_.reserve(cap);
    }
    const Vec3 origin = transform().Position();
    const Quat rotation = transform().Rotation();
    // Uniform over the spherical cap of the cone: cos(theta) uniform in [cos(spread), 1].
    const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kPi / 180.0f);
    for (size_t k = 0; k < n; ++k) {
        const float cosTheta = 1.0f - NextRandom() * (1.0f - cosSpread);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = 2.0f * kPi * NextRandom();
        const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        positions_.push_back(origin);
        velocities_.push_back(rotation.Rotate(local) * startSpeed);
        // Born k/n of the way into the coming step, so a stream does not clump per step.
        ages_.push_back(-dt * static_cast<float>(k) / static_cast<float>(n));
    }
    emitted_ += static_cast<int64_t>(n);
}

void ParticleEffect::Kill(size_t i) {
    // Order does not matter to anyone: swap the last one in.
    positions_[i] = positions_.back();
    velocities_[i] = velocities_.back();
    ages_[i] = ages_.back();
    positions_.pop_back();
    velocities_.pop_back();
    ages_.pop_back();
}

void ParticleEffect::Step(float dt, std::vector<ParticleCollision>& hits, int& casts) {
    if (emitting_) {
        if (burstPending_) {
            burstPending_ = false;
            EmitSpread(burstCount, 0);
        }
        emitCredit_ += static_cast<double>(std::max(rate, 0.0f)) * dt;
        const double whole = std::floor(emitCredit_ + 1e-6);
        emitCredit_ = std::max(0.0, emitCredit_ - whole);
        // Particles owed while full are dropped, not saved up for later.
        EmitSpread(static_cast<int>(std::min(whole, 1e9)), dt);
        cycleTime_ += dt;
        if (cycleTime_ + kTimeEpsilon >= duration) {
            if (loop) {
                cycleTime_ = duration > 0 ? std::max(0.0f, cycleTime_ - duration) : 0;
                burstPending_ = true;
            } else {
                emitting_ = false;
            }
        }
    }

    const float fall = -gravity;
    const float expiry = lifetime - kTimeEpsilon;
    const bool sweep = collide;
    const uint32_t mask = static_cast<uint32_t>(collisionMask);
    Ref<GameObject> self;
    if (sweep) self = Ref<GameObject>(&gameObject());
    size_t i = 0;
    while (i < positions_.size()) {
        float& age = ages_[i];
        const float h = dt + std::min(age, 0.0f);  // a newborn moves for its share only
        age += dt;
        if (age >= expiry) {
            Kill(i);
            continue;
        }
        Vec3& v = velocities_[i];
        v.y += fall * h;
        const Vec3 from = positions_[i];
        const Vec3 to = from + v * h;
        if (sweep && !(to == from)) {
            ++casts;
            RaycastHit hit;
            if (Physics::SegmentCast(from, to, radius, hit, mask, false) && hit.collider) {
                hits.push_back(
                    {self, Ref<GameObject>(&hit.collider->gameObject()), hit.point, hit.normal});
                if (onHit == ParticleHit::Die) {
                    Kill(i);
                    continue;
                }
                // Bounce: stop where the sphere touched, reflect the speed into the surface.
                const Vec3 n = hit.normal;
                const Vec3 dir = (to - from).Normalized();
                positions_[i] = from + dir * hit.distance + n * kBounceSkin;
                const float into = v.Dot(n);
                if (into < 0) v -= n * (into * (1.0f + bounciness));
                ++i;
                continue;
            }
        }
        positions_[i] = to;
        ++i;
    }
}

KW_COMPONENT(ParticleEffect)

}  // namespace kw

#include "host/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>

#include "host/core/HookFailures.h"
#include "host/core/Time.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/platform/Log.h"

namespace kw {

// What a collider's shape was last worked out from: the collider's dimensions and the local
// transform of its object and of each parent. While none of them changes, the shape would
// come out the same, and working it out again is skipped. Transforms are compared as bytes
// (a NaN that stays is the same NaN; a zero that changes sign is worked out again); chains
// deeper than kDepth are worked out at every sync.
struct PlaceMemo {
    static constexpr int kDepth = 4;
    struct Level {
        const GameObject* object = nullptr;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    Collider::Dimensions dims;
    Level levels[kDepth];
    int depth = -1;  // levels recorded; -1: nothing to go by

    template <class T>
    static bool SameBytes(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    // True if nothing Place reads has changed since Record.
    bool Same(const Collider& collider, const GameObject& object) const {
        if (depth < 0) return false;
        int i = 0;
        for (const GameObject* o = &object; o; o = o->parent(), ++i) {
            if (i == depth) return false;
            const Level& l = levels[i];
            const Transform& t = o->transform;
            if (l.object != o || !SameBytes(l.position, t.localPosition) ||
                !SameBytes(l.rotation, t.localRotation) || !SameBytes(l.scale, t.localScale)) {
                return false;
            }
        }
        return i == depth && collider.PlaceInputs() == dims;
    }

    void Record(const Collider& collider, const GameObject& object) {
        depth = -1;
        dims = collider.PlaceInputs();
        int i = 0;
        for (const GameObject* o = &object; o; o = o->parent(), ++i) {
            if (i == kDepth) return;
            const Transform& t = o->transform;
            levels[i] = {o, t.localPosition, t.localRotation, t.localScale};
        }
        depth = i;
    }
};

// One collider in the Bullet world, from its OnEnable to its OnDisable.
struct ColliderBody {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    uint64_t id = 0;  // new at every switch-on, so a pair never outlives either side
    size_t index = 0;
    WorldShape shape;  // as last synced
    PlaceMemo memo;    // what `shape` was worked out from
    int layer = 0;
    bool trigger = false;
    bool finite = true;  // false while the object's transform is broken (NaN, inf)
    btCollisionObject bt;
    std::unique_ptr<btCollisionShape> btShape;
};

// One rigid body in the small dynamics world.
struct SpinningBody {
    Rigidbody* owner = nullptr;
    GameObject* object = nullptr;
    size_t index = 0;
    float mass = 1;
    WorldShape form;  // what the inertia was worked out from
    Quat written;     // the object's rotation as the body last left it
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
};

namespace {

// Leaves of the tree are this much larger than their shapes on each side, so an agent
// walking at a few metres a second is re-inserted every few steps rather than every step;
// measured in bench/physics_bench.cpp (docs/physics.md).
constexpr float kTreeMargin = 0.2f;
// Longest ray: keeps the tree's ray arithmetic finite for "infinite" rays.
constexpr float kMaxRayLength = 1e6f;

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 Kw(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat Kw(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

int ClampLayer(int layer) {
    return std::clamp(layer, 0, 31);
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& s) {
    auto sane = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    switch (s.kind()) {
        case WorldShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(sane(s.radius()));
        case WorldShape::Kind::Capsule:
            return std::make_unique<btCapsuleShape>(sane(s.radius()), 2 * sane(s.halfSegment()));
        case WorldShape::Kind::Box:
            break;
    }
    Vec3 h = s.halfExtents();
    return std::make_unique<btBoxShape>(btVector3(sane(h.x), sane(h.y), sane(h.z)));
}

ColliderBody* BodyOf(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<ColliderBody*>(object->getUserPointer());
}

// Bullet damps angular velocity by (1 - d)^dt each step; this d gives exp(-drag t).
btScalar DragToDamping(float drag) {
    return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f);
}

template <class Fn>
void SafeHook(Component* c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        HookFailures::Report(log::Cat(hook, " of ", c->Type().name, " on ", c->gameObject().Path(),
                                      " failed: ", e.what()));
    }
}

}  // namespace

struct PhysicsWorld::Impl {
    // Declared in the order Bullet needs them built (and torn down in reverse).
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    std::vector<std::unique_ptr<ColliderBody>> bodies;
    uint64_t nextId = 1;
    uint32_t layerMasks[32];

    // A touching pair, lower id first; the list is kept sorted by the two ids.
    struct Pair {
        uint64_t lo, hi;
        ColliderBody* a;
        ColliderBody* b;
        bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    };
    std::vector<Pair> touching, now;
    struct Report {
        Ref<Collider> a, b;
        uint64_t ida, idb;
        bool enter;
    };
    std::vector<Report> reports;

    // When the colliders were last synced: queries sync once per frame phase.
    struct Stamp {
        uint64_t frame = 0;
        uint64_t steps = 0;
        bool fixed = false;
        bool valid = false;  // never synced yet
        bool operator==(const Stamp&) const = default;
    };
    Stamp synced;
    uint64_t steps = 0;
    Stats stats;

    struct Dynamics {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher{&config};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
        Dynamics() { world.setGravity(btVector3(0, 0, 0)); }
    };
    std::unique_ptr<Dynamics> dynamics;
    std::vector<std::unique_ptr<SpinningBody>> spinners;

    Impl() {
        gDbvtMargin = kTreeMargin;
        // Pairs are never taken from the tree-vs-tree pass (see Contacts), so moving a
        // leaf only updates the tree.
        broadphase.m_deferedcollide = true;
        std::fill(std::begin(layerMasks), std::end(layerMasks), 0xffffffffu);
    }

    ~Impl() {
        for (auto& b : bodies) world.removeCollisionObject(&b->bt);
        if (dynamics) {
            for (auto& s : spinners) dynamics->world.removeRigidBody(s->body.get());
        }
    }

    // ---- colliders ----

    void Place(ColliderBody& b, const WorldShape& shape) {
        b.shape = shape;
        btTransform t(Bt(shape.rotation()), Bt(shape.center()));
        b.bt.setWorldTransform(t);
        Vec3 min, max;
        shape.Bounds(min, max);
        b.finite = Finite(min) && Finite(max);
        if (!b.finite) return;  // a broken transform: out of every query until it heals
        if (b.bt.getBroadphaseHandle()) {
            broadphase.setAabb(b.bt.getBroadphaseHandle(), Bt(min), Bt(max), &dispatcher);
        }
    }

    void Sync() {
        size_t moved = 0;
        for (auto& owned : bodies) {
            ColliderBody& b = *owned;
            int layer = ClampLayer(b.object->layer);
            if (layer != b.layer) {
                b.layer = layer;
                b.bt.getBroadphaseHandle()->m_collisionFilterGroup = 1 << layer;
            }
            b.trigger = b.collider->isTrigger;
            if (b.memo.Same(*b.collider, *b.object)) continue;
            WorldShape shape = b.collider->Place(Pose::Of(b.object->transform));
            b.memo.Record(*b.collider, *b.object);
            if (shape == b.shape) continue;
            if (!shape.SameDimensions(b.shape)) {
                auto fresh = MakeShape(shape);
                b.bt.setCollisionShape(fresh.get());
                b.btShape = std::move(fresh);
            }
            Place(b, shape);
            ++moved;
        }
        stats.moved = moved;
        stats.colliders = bodies.size();
    }

    void EnsureSynced() {
        if (!Time::InFrame()) {
            Sync();
            return;
        }
        Stamp stamp{Time::FrameCount(), steps, Time::InFixedStep(), true};
        if (stamp == synced) return;
        Sync();
        synced = stamp;
    }

    // Only triggers look for partners: one box query per trigger in the tree, then the
    // exact shape test. Solid colliders never meet each other here at all.
    void Contacts() {
        struct Query : btBroadphaseAabbCallback {
            Impl* impl;
            ColliderBody* self;
            size_t candidates = 0;
            bool process(const btBroadphaseProxy* proxy) override {
                ColliderBody* other = BodyOf(proxy);
                if (other == self || other->object == self->object || !other->finite) return true;
                // Two triggers: the one switched on first asks for both.
                if (other->trigger && other->id < self->id) return true;
                if (!(impl->layerMasks[self->layer] >> other->layer & 1u)) return true;
                ++candidates;
                if (!self->shape.Overlaps(other->shape)) return true;
                if (self->id < other->id) {
                    impl->now.push_back({self->id, other->id, self, other});
                } else {
                    impl->now.push_back({other->id, self->id, other, self});
                }
                return true;
            }
        };
        now.clear();
        size_t triggers = 0, candidates = 0;
        for (auto& owned : bodies) {
            if (!owned->trigger || !owned->finite) continue;
            ++triggers;
            Vec3 min, max;
            owned->shape.Bounds(min, max);
            Query query;
            query.impl = this;
            query.self = owned.get();
            broadphase.aabbTest(Bt(min), Bt(max), query);
            candidates += query.candidates;
        }
        std::sort(now.begin(), now.end());

        reports.clear();
        std::vector<Report> enters;
        size_t i = 0, j = 0;
        while (i < touching.size() || j < now.size()) {
            if (j == now.size() || (i < touching.size() && touching[i] < now[j])) {
                const Pair& p = touching[i++];
                reports.push_back({p.a->collider, p.b->collider, p.lo, p.hi, false});
            } else if (i == touching.size() || now[j] < touching[i]) {
                const Pair& p = now[j++];
                enters.push_back({p.a->collider, p.b->collider, p.lo, p.hi, true});
            } else {
                ++i;
                ++j;
            }
        }
        reports.insert(reports.end(), enters.begin(), enters.end());
        touching.swap(now);
        stats.reports = reports.size();
        stats.triggers = triggers;
        stats.candidatePairs = candidates;
        stats.touchingPairs = touching.size();
    }

    // From a list, each side checked before each call: a handler may destroy, spawn,
    // enable and disable anything, and a side switched off since gets nothing more.
    void Deliver() {
        std::vector<Report> list;
        list.swap(reports);
        auto alive = [](const Report& r) {
            Collider* a = r.a.Get();
            Collider* b = r.b.Get();
            return a && b && a->body_ && a->body_->id == r.ida && b->body_ && b->body_->id == r.idb;
        };
        for (const Report& r : list) {
            for (int side = 0; side < 2; ++side) {
                if (!alive(r)) break;
                Collider* self = side == 0 ? r.a.Get() : r.b.Get();
                const auto& owned = self->gameObject().components();
                std::vector<Ref<Component>> targets(owned.size());
                for (size_t k = 0; k < owned.size(); ++k) targets[k] = owned[k].get();
                for (const Ref<Component>& target : targets) {
                    if (!alive(r)) break;
                    Component* c = target.Get();
                    if (!c) continue;
                    Collider& other = side == 0 ? *r.b.Get() : *r.a.Get();
                    if (r.enter) {
                        SafeHook(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                    } else {
                        SafeHook(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                    }
                }
            }
        }
    }

    // ---- queries ----

    // One collider met by a cast.
    struct Met {
        ColliderBody* body;
        SweepHit hit;
        // Nearer first; at the same distance, the one switched on first.
        bool operator<(const Met& o) const {
            return hit.distance != o.hit.distance ? hit.distance < o.hit.distance
                                                  : body->id < o.body->id;
        }
    };

    struct Cast : btBroadphaseRayCallback {
        Vec3 from, dir;
        float length = 0, radius = 0;
        uint32_t mask = 0;
        bool triggers = false;
        std::vector<Met>* all = nullptr;  // set: every collider met is kept, not only the best
        std::optional<Met> best;
        bool process(const btBroadphaseProxy* proxy) override {
            ColliderBody* b = BodyOf(proxy);
            if (!b->finite || !(mask >> b->layer & 1u) || (b->trigger && !triggers)) return true;
            Met met{b, {}};
            if (!b->shape.Sweep(from, dir, length, radius, met.hit)) return true;
            if (all) {
                all->push_back(met);
            } else if (!best || met < *best) {
                best = met;
            }
            return true;
        }
    };

    // Walks the tree along the cast; `cast` says what it keeps.
    void RunCast(Vec3 from, Vec3 dir, float length, float radius, uint32_t mask, bool triggers,
                 Cast& cast) {
        EnsureSynced();
        cast.from = from;
        cast.dir = dir;
        cast.length = length;
        cast.radius = radius;
        cast.mask = mask;
        cast.triggers = triggers;
        for (int i = 0; i < 3; ++i) {
            const btScalar d = Bt(dir)[i];
            cast.m_rayDirectionInverse[i] = d == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d;
            cast.m_signs[i] = cast.m_rayDirectionInverse[i] < 0;
        }
        // The tree's box test is strict: a little slack keeps a shape ending exactly at the
        // end of the ray (or touching the swept sphere) among the candidates.
        const float slack = 1e-4f + length * 1e-6f;
        cast.m_lambda_max = length + slack;
        btVector3 grow(radius + slack, radius + slack, radius + slack);
        broadphase.rayTest(Bt(from), Bt(from + dir * (length + slack)), cast, -grow, grow);
    }

    static RaycastHit HitOf(const Met& met) {
        RaycastHit out;
        out.collider = met.body->collider;
        out.point = met.hit.point;
        out.normal = met.hit.normal;
        out.distance = met.hit.distance;
        return out;
    }

    bool NearestCast(Vec3 from, Vec3 dir, float length, float radius, uint32_t mask, bool triggers,
                     RaycastHit& out) {
        Cast cast;
        RunCast(from, dir, length, radius, mask, triggers, cast);
        if (!cast.best) return false;
        out = HitOf(*cast.best);
        return true;
    }

    // ---- rigid bodies ----

    static WorldShape FormOf(const Rigidbody& rb, const Pose& pose) {
        const Collider* collider = rb.GetComponent<Collider>();
        return collider ? collider->Place(pose) : WorldShape::Sphere(pose.position, 0.5f);
    }

    void StepSpinners() {
        if (spinners.empty()) return;
        for (auto& owned : spinners) {
            SpinningBody& s = *owned;
            Rigidbody& rb = *s.owner;
            Pose pose = Pose::Of(s.object->transform);
            btTransform t = s.body->getWorldTransform();
            if (!(pose.rotation == s.written)) {
                t.setRotation(Bt(pose.rotation));  // turned by the game since the last step
            }
            t.setOrigin(Bt(pose.position));
            s.body->setCenterOfMassTransform(t);
            // Mass and collider may change (or the collider come later than the body).
            float mass = std::max(rb.mass, 1e-6f);
            WorldShape form = FormOf(rb, pose);
            if (mass != s.mass || !form.SameDimensions(s.form)) {
                if (!form.SameDimensions(s.form)) {
                    auto fresh = MakeShape(form);
                    s.body->setCollisionShape(fresh.get());
                    s.shape = std::move(fresh);
                }
                btVector3 inertia;
                s.shape->calculateLocalInertia(mass, inertia);
                s.body->setMassProps(mass, inertia);
                s.body->updateInertiaTensor();
                s.mass = mass;
                s.form = form;
            }
            s.body->setDamping(0, DragToDamping(rb.angularDrag));
            s.body->applyTorque(Bt(rb.torque_));
            rb.torque_ = {};
        }
        dynamics->world.stepSimulation(Time::FixedDeltaTime(), 0);
        for (auto& owned : spinners) {
            SpinningBody& s = *owned;
            const float limit = std::max(0.0f, s.owner->maxAngularVelocity);
            btVector3 w = s.body->getAngularVelocity();
            if (w.length() > limit) s.body->setAngularVelocity(w.normalized() * limit);
            s.object->transform.SetRotation(Kw(s.body->getWorldTransform().getRotation()));
            s.written = Pose::Of(s.object->transform).rotation;
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep() {
    Impl& m = *impl_;
    ++m.steps;
    m.StepSpinners();
    m.Sync();
    m.synced = {Time::FrameCount(), m.steps, Time::InFixedStep(), true};
    // The tree is rebuilt piecemeal by the moves themselves; more rebalancing per step cost
    // more than it saved the queries (measured).
    m.broadphase.m_sets[0].optimizeIncremental(1);
    m.Contacts();
    m.Deliver();
}

void PhysicsWorld::OnObjectFreed(GameObject& object) {
    for (const auto& c : object.components()) {
        if (auto* collider = dynamic_cast<Collider*>(c.get())) {
            if (collider->body_) Remove(*collider);
        } else if (auto* body = dynamic_cast<Rigidbody*>(c.get())) {
            if (body->body_) Remove(*body);
        }
    }
}

void PhysicsWorld::Add(Collider& collider) {
    Impl& m = *impl_;
    auto owned = std::make_unique<ColliderBody>();
    ColliderBody& b = *owned;
    b.collider = &collider;
    b.object = &collider.gameObject();
    b.id = m.nextId++;
    b.index = m.bodies.size();
    b.layer = ClampLayer(b.object->layer);
    b.trigger = collider.isTrigger;
    WorldShape shape = collider.Place(Pose::Of(b.object->transform));
    b.btShape = MakeShape(shape);
    b.bt.setCollisionShape(b.btShape.get());
    b.bt.setUserPointer(&b);
    // A broken transform (not finite) parks the Bullet object at the origin until it heals.
    Vec3 min, max;
    shape.Bounds(min, max);
    const bool finite = Finite(min) && Finite(max);
    b.bt.setWorldTransform(finite ? btTransform(Bt(shape.rotation()), Bt(shape.center()))
                                  : btTransform::getIdentity());
    // Group: the layer; mask 0: the broadphase's own pair cache stays empty.
    m.world.addCollisionObject(&b.bt, 1 << b.layer, 0);
    m.Place(b, shape);
    collider.physics_ = this;
    collider.body_ = &b;
    m.bodies.push_back(std::move(owned));
}

void PhysicsWorld::Remove(Collider& collider) {
    Impl& m = *impl_;
    ColliderBody* b = collider.body_;
    if (!b) return;
    m.world.removeCollisionObject(&b->bt);
    // Its pairs end here, silently: switched off, deactivated and destroyed all report nothing.
    auto& t = m.touching;
    t.erase(std::remove_if(t.begin(), t.end(),
                           [b](const Impl::Pair& p) { return p.a == b || p.b == b; }),
            t.end());
    const size_t index = b->index;
    collider.body_ = nullptr;
    collider.physics_ = nullptr;
    m.bodies[index] = std::move(m.bodies.back());
    m.bodies[index]->index = index;
    m.bodies.pop_back();
}

void PhysicsWorld::Add(Rigidbody& rb) {
    Impl& m = *impl_;
    if (!m.dynamics) m.dynamics = std::make_unique<Impl::Dynamics>();
    auto owned = std::make_unique<SpinningBody>();
    SpinningBody& s = *owned;
    s.owner = &rb;
    s.object = &rb.gameObject();
    s.index = m.spinners.size();
    Pose pose = Pose::Of(s.object->transform);
    s.form = Impl::FormOf(rb, pose);
    s.shape = MakeShape(s.form);
    s.mass = std::max(rb.mass, 1e-6f);
    btVector3 inertia;
    s.shape->calculateLocalInertia(s.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, s.shape.get(), inertia);
    info.m_startWorldTransform = btTransform(Bt(pose.rotation), Bt(pose.position));
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setLinearFactor(btVector3(0, 0, 0));
    // Torque is applied step by step; a sleeping body would ignore it.
    s.body->setActivationState(DISABLE_DEACTIVATION);
    s.body->setAngularVelocity(Bt(rb.angularVelocity_));
    s.body->setDamping(0, DragToDamping(rb.angularDrag));
    m.dynamics->world.addRigidBody(s.body.get(), 1, 0);
    s.written = pose.rotation;
    rb.physics_ = this;
    rb.body_ = &s;
    m.spinners.push_back(std::move(owned));
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    Impl& m = *impl_;
    SpinningBody* s = rb.body_;
    if (!s) return;
    rb.angularVelocity_ = Kw(s->body->getAngularVelocity());
    m.dynamics->world.removeRigidBody(s->body.get());
    const size_t index = s->index;
    rb.body_ = nullptr;
    rb.physics_ = nullptr;
    m.spinners[index] = std::move(m.spinners.back());
    m.spinners[index]->index = index;
    m.spinners.pop_back();
}

Vec3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    return Kw(rb.body_->body->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, Vec3 velocity) {
    rb.body_->body->setAngularVelocity(Bt(velocity));
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           bool hitTriggers) {
    Vec3 dir = ray.direction.Normalized();
    float length = std::min(maxDistance, kMaxRayLength);
    if (dir == Vec3{} || !(length > 0)) return false;
    return impl_->NearestCast(ray.origin, dir, length, 0, layerMask, hitTriggers, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> out;
    Vec3 dir = ray.direction.Normalized();
    float length = std::min(maxDistance, kMaxRayLength);
    if (dir == Vec3{} || !(length > 0)) return out;
    std::vector<Impl::Met> all;
    Impl::Cast cast;
    cast.all = &all;
    impl_->RunCast(ray.origin, dir, length, 0, layerMask, hitTriggers, cast);
    std::sort(all.begin(), all.end());
    out.reserve(all.size());
    for (const Impl::Met& met : all) out.push_back(Impl::HitOf(met));
    return out;
}

bool PhysicsWorld::SegmentCast(Vec3 a, Vec3 b, float radius, RaycastHit& hit, uint32_t layerMask,
                               bool hitTriggers) {
    Vec3 d = b - a;
    float length = d.Length();
    if (!(length > 1e-9f)) return false;
    return impl_->NearestCast(a, d / length, length, std::max(0.0f, radius), layerMask, hitTriggers,
                              hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask) {
    Impl& m = *impl_;
    m.EnsureSynced();
    struct Query : btBroadphaseAabbCallback {
        WorldShape sphere;
        uint32_t mask = 0;
        std::vector<ColliderBody*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            ColliderBody* b = BodyOf(proxy);
            if (b->finite && (mask >> b->layer & 1u) && b->shape.Overlaps(sphere)) {
                found.push_back(b);
            }
            return true;
        }
    } query;
    query.sphere = WorldShape::Sphere(center, std::max(0.0f, radius));
    query.mask = layerMask;
    Vec3 min, max;
    query.sphere.Bounds(min, max);
    m.broadphase.aabbTest(Bt(min), Bt(max), query);
    std::sort(query.found.begin(), query.found.end(),
              [](const ColliderBody* x, const ColliderBody* y) { return x->id < y->id; });
    std::vector<Collider*> out;
    out.reserve(query.found.size());
    for (ColliderBody* b : query.found) out.push_back(b->collider);
    return out;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    int a = ClampLayer(layerA), b = ClampLayer(layerB);
    auto set = [&](int from, int to) {
        if (ignore) {
            impl_->layerMasks[from] &= ~(1u << to);
        } else {
            impl_->layerMasks[from] |= 1u << to;
        }
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return impl_->layerMasks[ClampLayer(layerA)] >> ClampLayer(layerB) & 1u;
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

const PhysicsWorld::Stats& PhysicsWorld::stats() const {
    return impl_->stats;
}

btCollisionWorld* PhysicsWorld::bulletWorld() {
    return &impl_->world;
}

}  // namespace kw

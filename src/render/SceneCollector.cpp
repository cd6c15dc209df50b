/*
 * Turns the state of a World into a flat list of coloured mesh instances, rebuilt on each Collect.
 * Every renderer drawn stamps a memo with the current pass number and leaves its pose there.
 * AddGhosts has to run after the renderers, because it takes a memo with an older stamp for a unit
 * that has gone and lets it topple from that pose. Memos and ghosts therefore carry over between
 * calls, until a different World is passed in.
 */
#include "render/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/HealthReadout.h"
#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/ParticleWorld.h"
#include "host/media/SkinnedRenderer.h"
#include "host/nav/NavSurface.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

constexpr float kPi = 3.14159265358979f;

// Slot in the high half, generation in the low: slot 3, generation 2 gives 0x300000002. Objects
// sharing a slot but not a generation get separate memos.
uint64_t KeyOf(const Object& o) {
    return (static_cast<uint64_t>(o.Slot()) << 32) | o.Generation();
}

// A basis with the given (unit) axes, scaled, at `centre`.
Mat4 Basis(Vec3 centre, Vec3 x, Vec3 y, Vec3 z, Vec3 scale) {
    Mat4 m;
    const Vec3 cols[3] = {x * scale.x, y * scale.y, z * scale.z};
    for (int c = 0; c < 3; ++c) {
        m.m[c * 4 + 0] = cols[c].x, m.m[c * 4 + 1] = cols[c].y, m.m[c * 4 + 2] = cols[c].z;
        m.m[c * 4 + 3] = 0;
    }
    m.m[12] = centre.x, m.m[13] = centre.y, m.m[14] = centre.z, m.m[15] = 1;
    return m;
}

// Prefix tests, case-sensitive: "running" and "walk_slow" count, "Run" does not.
bool Walking(const std::string& state) {
    return state.rfind("run", 0) == 0 || state.rfind("walk", 0) == 0;
}

}  // namespace

// Recurses up to the root. The parent's matrix stands on the left, so a point goes through the
// local transform first.
Mat4 SceneCollector::WorldMatrix(const GameObject& object) {
    const Transform& t = object.transform;
    Mat4 local = Mat4::Trs(t.localPosition, t.localRotation, t.localScale);
    if (const GameObject* p = object.parent()) return WorldMatrix(*p) * local;
    return local;
}

void SceneCollector::Collect(World& world, const CameraView& view, double now, DrawList& out) {
    out.Clear();
    if (&world != world_) {
        // A new world (a relaunch): nothing of the old one may fall over in it.
        memos_.clear();
        ghosts_.clear();
        world_ = &world;
    }
    ++pass_;
    AddGround(world, out);
    for (SkinnedRenderer* r : world.FindObjectsOfType<SkinnedRenderer>()) {
        if (r->enabled() && r->visible) AddRenderer(*r, now, out);
    }
    AddGhosts(now, out);
    AddParticles(world, out);
    AddHealthBars(world, view, out);
}

void SceneCollector::AddGround(World& world, DrawList& out) const {
    // Inverted extremes, so the first corner replaces both.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool any = false;
    for (NavSurface* s : world.FindObjectsOfType<NavSurface>()) {
        Vec3 c[4];
        s->WorldCorners(c);
        const Quat rot = s->transform().Rotation();
        const Vec3 right = rot.Rotate({1, 0, 0}), fwd = rot.Rotate({0, 0, 1}),
                   up = rot.Rotate({0, 1, 0});
        Vec3 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
        float w = 0, d = 0;
        for (int i = 0; i < 4; ++i) {
            // The farthest reach from the centre, doubled: corners 2 to either side give a width
            // of 4.
            w = std::max(w, std::fabs((c[i] - centre).Dot(right)) * 2);
            d = std::max(d, std::fabs((c[i] - centre).Dot(fwd)) * 2);
            lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y), std::min(lo.z, c[i].z)};
            hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y), std::max(hi.z, c[i].z)};
        }
        any = true;
        // The walkable face is the lane, a thin slab whose top is the face; darker strips
        // mark its long sides.
        out.Add(MeshKind::Box, Basis(centre - up * 0.05f, right, up, fwd, {w, 0.1f, d}),
                looks_.lane, false);
        // Strips run along the longer side, or along fwd on a tie. With w 4 and d 20 they lie at 2
        // to either side along right, each 20 long.
        const bool alongZ = d >= w;
        const Vec3 side = alongZ ? right : fwd;
        const float half = (alongZ ? w : d) * 0.5f;
        const Vec3 stripSize = alongZ ? Vec3{0.35f, 0.1f, d} : Vec3{w, 0.1f, 0.35f};
        for (float s2 : {-1.0f, 1.0f}) {
            // Centred 0.04 below the face and 0.1 thick, a strip tops out 0.01 above the lane, so
            // the two faces do not flicker against each other.
            out.Add(MeshKind::Box,
                    Basis(centre + side * (s2 * half) - up * 0.04f, right, up, fwd, stripSize),
                    looks_.laneEdge, false);
        }
    }
    Vec3 centre = any ? (lo + hi) * 0.5f : Vec3{};
    const float ground = any ? lo.y : 0;
    // The top comes to 0.02 below the lowest corner, which keeps the grass under the lane. With no
    // surface it is centred on the origin.
    out.Add(MeshKind::Box,
            Basis({centre.x, ground - 0.12f, centre.z}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                  {600, 0.2f, 600}),
            looks_.grass, false);
}

// Never returns null. Memos and ghosts keep the pointer, so looks_ and the filled missingLook_
// must stay unchanged while they hold it.
const Look* SceneCollector::LookOf(const std::string& material) {
    if (const Look* look = looks_.Find(material)) return look;
    // insert reports true only the first time, so each material is warned about once and not every
    // frame.
    if (missing_.insert(material).second) {
        log::Warning(log::Cat("no look for the material \"", material,
                              "\" in looks.json: it is drawn as a magenta box"));
    }
    if (missingLook_.parts.empty()) {
        LookPart p;
        p.size = {0.5f, 0.5f, 0.5f};
        // Raised by half its height, the box stands on the object's origin.
        p.offset = {0, 0.25f, 0};
        p.colour = kMissingColour;
        missingLook_.parts.push_back(p);
        missingLook_.top = 0.5f;
        missingLook_.width = 0.5f;
    }
    return &missingLook_;
}

void SceneCollector::AddLook(const Look& look, const Mat4& model, DrawList& out) {
    for (const LookPart& p : look.parts) {
        out.Add(p.mesh, model * Mat4::Trs(p.offset, p.rotation, p.size), p.colour, p.glow);
    }
}

void SceneCollector::AddRenderer(SkinnedRenderer& r, double now, DrawList& out) {
    const Look* look = LookOf(r.Material());
    Mat4 model = WorldMatrix(r.gameObject());
    // Creates the memo on first sight; a seenPass of 0 marks it as fresh.
    Memo& memo = memos_[KeyOf(r)];
    const bool fresh = memo.seenPass == 0;
    Animator* a = r.gameObject().GetComponent<Animator>();
    // Only units with an Animator, even a disabled one, leave a ghost.
    memo.animated = a != nullptr;
    if (a && a->enabled()) {
        // A new trigger shows as a new last name or as one more firing of the same.
        const std::string& trigger = a->LastTrigger();
        const int count = trigger.empty() ? 0 : a->TriggerCount(trigger);
        if (count != memo.triggerCount || trigger != memo.trigger) {
            // A trigger from before the renderer first saw the unit is no fresh attack.
            if (!fresh) memo.attackAt = now;
            memo.trigger = trigger;
            memo.triggerCount = count;
        }
        const double sinceAttack = now - memo.attackAt;
        // Out of step per unit, so a group does not bob as one.
        const float phase = static_cast<float>(r.Slot() % 97) * 0.61f;
        // The sine rises from 0 to 1 and back, so the lunge peaks halfway, 0.6 forward and tilted
        // 25 degrees, and ends in the rest pose.
        if (sinceAttack >= 0 && sinceAttack < kLungeSeconds) {
            const float u = std::sin(kPi * static_cast<float>(sinceAttack / kLungeSeconds));
            model =
                model * Mat4::Trs({0, 0, 0.6f * u}, Quat::AngleAxis(25 * u, {1, 0, 0}), {1, 1, 1});
        } else if (Walking(a->State())) {
            // The absolute value makes each half wave a hop, so the unit never dips below its base
            // height.
            const float bob = std::fabs(std::sin(static_cast<float>(now) * 9.0f + phase));
            model =
                model * Mat4::Trs({0, 0.18f * bob, 0}, Quat::AngleAxis(7, {1, 0, 0}), {1, 1, 1});
        }
    }
    memo.seenPass = pass_;
    // Stored with the lunge or bob included, so a ghost starts from exactly the pose last drawn.
    memo.model = model;
    memo.look = look;
    AddLook(*look, model, out);
}

void SceneCollector::AddGhosts(double now, DrawList& out) {
    // Units drawn last pass and gone now fall over where they stood, unless most of the
    // picture went at once (a scene change, not deaths).
    size_t gone = 0, last = 0;
    // A hidden or disabled renderer counts as gone too. The second count covers units drawn in the
    // last pass or this one: 30 gone and 25 present make 60 > 55, a scene change, while 30 gone
    // and 40 present (60 against 70) are deaths.
    for (const auto& [key, memo] : memos_) {
        if (memo.seenPass + 1 == pass_) ++gone;
        if (memo.seenPass + 1 >= pass_) ++last;
    }
    const bool sceneChange = gone > 20 && gone * 2 > last;
    for (auto it = memos_.begin(); it != memos_.end();) {
        if (it->second.seenPass == pass_) {
            ++it;
            continue;
        }
        if (it->second.animated && !sceneChange) {
            ghosts_.push_back({it->second.model, it->second.look, now});
        }
        it = memos_.erase(it);
    }
    if (sceneChange) ghosts_.clear();
    ghosts_.erase(std::remove_if(ghosts_.begin(), ghosts_.end(),
                                 [&](const Ghost& g) {
                                     // The second test drops ghosts from the future after the
                                     // clock has been set back.
                                     return now - g.since >= kFallSeconds || now < g.since;
                                 }),
                  ghosts_.end());
    for (const Ghost& g : ghosts_) {
        const float t = static_cast<float>(now - g.since);
        // Squared below, so the fall speeds up: 21 degrees at 0.175 s, the full 85 at 0.35 s.
        const float fall = std::min(t / 0.35f, 1.0f);
        // Sinking starts at 0.5 s and covers the look's height by 1 s; a look 2 high is 1 down at
        // 0.75 s.
        const float sink = std::max(0.0f, t - 0.5f) / 0.5f * std::max(g.look->top, 0.5f);
        Mat4 pose =
            Mat4::Trs({0, -sink, 0}, Quat::AngleAxis(-85 * fall * fall, {1, 0, 0}), {1, 1, 1});
        AddLook(*g.look, g.model * pose, out);
    }
}

void SceneCollector::AddParticles(World& world, DrawList& out) const {
    for (ParticleEffect* e : world.System<ParticleWorld>().Effects()) {
        if (!e->gameObject().activeInHierarchy()) continue;
        const auto& pos = e->Positions();
        const auto& ages = e->Ages();
        // The floor keeps a zero lifetime from dividing by zero below.
        const float life = std::max(e->lifetime, 1e-3f);
        // Big particles (catapult stones) are solid and shaded; small ones glow.
        const bool glow = e->radius < 0.3f;
        for (size_t i = 0; i < pos.size(); ++i) {
            if (ages[i] < 0) continue;  // born later within the coming step
            // Shrinks to 40% of its size at the end of life; radius 0.1 at half life gives a
            // diameter of 0.14.
            const float shrink = 1.0f - 0.6f * std::min(ages[i] / life, 1.0f);
            const float d = 2 * e->radius * shrink;
            out.Add(MeshKind::Sphere, Mat4::Trs(pos[i], Quat{}, {d, d, d}), e->color, glow);
        }
    }
}

void SceneCollector::AddHealthBars(World& world, const CameraView& view, DrawList& out) const {
    const Vec3 right = view.rotation.Rotate({1, 0, 0});
    // The camera looks along its +z, so -z points back at the viewer.
    const Vec3 toCamera = view.rotation.Rotate({0, 0, -1});
    for (HealthReadout* h : world.FindObjectsOfType<HealthReadout>()) {
        // The enabled state belongs to Component, so a readout that is not one is skipped.
        auto* c = dynamic_cast<Component*>(h);
        if (!c || !c->isActiveAndEnabled()) continue;
        const float f = std::clamp(h->HealthFraction(), 0.0f, 1.0f);
        const bool always = h->AlwaysShowHealth();
        // Full and empty bars are hidden unless the readout asks to be shown always.
        if (!always && (f >= 1 || f <= 0)) continue;
        auto* r = c->gameObject().GetComponentInChildren<SkinnedRenderer>();
        if (!r || !r->visible || !r->enabled()) continue;
        // Find rather than LookOf: a missing look yields null here and the sizes fall back to 1.
        const Look* look = looks_.Find(r->Material());
        const Mat4 m = WorldMatrix(r->gameObject());
        const float top = look ? look->top : 1.0f;
        const float width = std::clamp((look ? look->width : 1.0f) * 1.1f, 0.9f, 8.0f);
        // The 0.45 gap is added after the matrix, so the unit's scale does not stretch it. The
        // matrix leaves out lunge and bob, which keeps the bar steady.
        const Vec3 at = m.TransformPoint({0, top, 0}) + Vec3{0, 0.45f, 0};
        const float height = std::clamp(width * 0.12f, 0.16f, 0.3f);
        out.Add(MeshKind::Box, Mat4::Trs(at, view.rotation, {width, height, 0.02f}),
                Color{0.72f, 0.1f, 0.08f, 1}, true);
        if (f > 0) {
            // Moving left by half the missing width lines up the left ends: width 2 at a quarter
            // health gives a 0.5 bar moved 0.75. The 0.03 towards the camera exceeds the 0.02
            // thickness, so green stays in front of red.
            const Vec3 fg = at - right * (width * (1 - f) * 0.5f) + toCamera * 0.03f;
            out.Add(MeshKind::Box, Mat4::Trs(fg, view.rotation, {width * f, height, 0.02f}),
                    Color{0.22f, 0.85f, 0.25f, 1}, true);
        }
    }
}

}  // namespace kw

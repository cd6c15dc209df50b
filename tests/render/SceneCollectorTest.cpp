// What the collector makes of a world: looks placed on their objects, the magenta box for a
// material with no look, poses from the animator, the fall of a unit that vanishes,
// particles, and health bars.

#include <gtest/gtest.h>

#include "battle/MainBuild.h"
#include "host/core/World.h"
#include "host/media/Animator.h"
#include "host/media/ParticleEffect.h"
#include "host/media/SkinnedRenderer.h"
#include "host/nav/NavSurface.h"
#include "render/SceneCollector.h"

namespace kw {
namespace {

// Builds small worlds, runs the collector over them at hand-picked times and inspects the DrawList
// it fills, by mesh kind. The collector keeps state between calls, such as falls under way and the
// start of a lunge, so the order and times of the Collect calls are part of each test. Instances
// are read through their column-major model matrix and through colour[3], which is 1 for lit and 0
// for glowing.
const char* kLooks = R"({"looks": {
    "raider": [{"mesh": "capsule", "size": [0.8, 1.6, 0.8], "offset": [0, 0.8, 0], "colour": "#ff0000"},
               {"mesh": "sphere", "size": [0.5, 0.5, 0.5], "offset": [0, 1.8, 0], "colour": "#00ff00"}],
    "raider_hit": [{"mesh": "capsule", "size": [0.8, 1.6, 0.8], "offset": [0, 0.8, 0], "colour": "#ffffff", "glow": true}],
    "keep": [{"mesh": "box", "size": [8, 4, 4], "offset": [0, 2, 0], "colour": "#808080"}]}})";

Vec3 Translation(const DrawInstance& d) {
    return {d.model[12], d.model[13], d.model[14]};
}

// Members are built in the order they are declared, so looks has to stay above collector, whose
// constructor is handed it.
class SceneCollectorTest : public ::testing::Test {
protected:
    SceneCollectorTest() : looks(Looks::Parse(kLooks, "looks.json")), collector(looks) {}

    // Material 0 is the normal look and 1 the hit flash. The animator matters beyond poses: only
    // units that have one fall over when they vanish.
    SkinnedRenderer* Unit(const char* name, Vec3 at, bool animated) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        auto* r = o->AddComponent<SkinnedRenderer>();
        r->materials = {"raider", "raider_hit"};
        if (animated) o->AddComponent<Animator>()->states = {"run0"};
        return r;
    }
    // The ground's three slabs (lane, its two edges) and the grass come first.
    size_t Count(MeshKind kind) const {
        // The subtraction is unsigned, so ask for boxes only after a Collect, and with ground set
        // to the number of boxes the ground really adds; otherwise the count wraps.
        return list.Of(kind).size() - (kind == MeshKind::Box ? ground : 0);
    }
    // Time is passed in, so tests step through animations without waiting. Each call replaces the
    // list's contents, so counts don't add up over calls.
    void Collect(double now) { collector.Collect(world, view, now, list); }

    World world;
    Looks looks;
    SceneCollector collector;
    CameraView view;
    DrawList list;
    size_t ground = 1;  // the grass, without a NavSurface
};

TEST_F(SceneCollectorTest, ALookIsDrawnAtItsObjectAndFollowsTheShownMaterial) {
    SkinnedRenderer* r = Unit("Raider", {2, 0, 5}, false);
    Collect(0);
    ASSERT_EQ(Count(MeshKind::Capsule), 1u);
    ASSERT_EQ(Count(MeshKind::Sphere), 1u);
    Vec3 body = Translation(list.Of(MeshKind::Capsule)[0]);
    EXPECT_FLOAT_EQ(body.x, 2);
    EXPECT_FLOAT_EQ(body.y, 0.8f);
    EXPECT_FLOAT_EQ(body.z, 5);
    // With no rotation, element 5 is the scale along y.
    EXPECT_FLOAT_EQ(list.Of(MeshKind::Capsule)[0].model[5], 1.6f);  // the part's height
    EXPECT_FLOAT_EQ(list.Of(MeshKind::Capsule)[0].colour[3], 1);    // lit

    // raider_hit has a capsule but no sphere, so the sphere's absence below shows that the whole
    // look was swapped, not just its colour.
    r->SetMaterial(1);  // the hit flash
    Collect(0.1);
    ASSERT_EQ(Count(MeshKind::Capsule), 1u);
    EXPECT_EQ(Count(MeshKind::Sphere), 0u);
    EXPECT_FLOAT_EQ(list.Of(MeshKind::Capsule)[0].colour[0], 1);
    EXPECT_FLOAT_EQ(list.Of(MeshKind::Capsule)[0].colour[3], 0);  // glows

    r->visible = false;
    Collect(0.2);
    EXPECT_EQ(Count(MeshKind::Capsule), 0u);
    r->visible = true;
    r->gameObject().SetActive(false);
    Collect(0.3);
    EXPECT_EQ(Count(MeshKind::Capsule), 0u);
}

TEST_F(SceneCollectorTest, AMaterialWithoutALookIsAMagentaBoxLoggedOnce) {
    SkinnedRenderer* a = Unit("A", {}, false);
    SkinnedRenderer* b = Unit("B", {3, 0, 0}, false);
    a->materials = {"tower_of_nowhere"};
    b->materials = {"tower_of_nowhere"};
    Collect(0);
    Collect(0.1);
    ASSERT_EQ(Count(MeshKind::Box), 2u);
    // The ground's boxes come first, so this index is the first box drawn for a unit.
    const DrawInstance& box = list.Of(MeshKind::Box)[ground];
    EXPECT_FLOAT_EQ(box.colour[0], 1);
    EXPECT_FLOAT_EQ(box.colour[1], 0);
    EXPECT_FLOAT_EQ(box.colour[2], 1);
    EXPECT_EQ(collector.MissingLooks(), std::set<std::string>{"tower_of_nowhere"});
}

TEST_F(SceneCollectorTest, WalkingBobsAndAFreshAttackLungesForward) {
    SkinnedRenderer* r = Unit("Raider", {0, 0, 0}, true);
    Animator* a = r->gameObject().GetComponent<Animator>();
    Collect(0);
    EXPECT_FLOAT_EQ(Translation(list.Of(MeshKind::Capsule)[0]).y, 0.8f);  // idle

    a->SetBool("run0", true);
    float highest = 0;
    // Samples 0 to 0.38 s and keeps the highest, since a single sample could catch the bob at its
    // low point. It must rise 0.05 over the resting 0.8.
    for (int i = 0; i < 20; ++i) {
        Collect(0.02 * i);
        highest = std::max(highest, Translation(list.Of(MeshKind::Capsule)[0]).y);
    }
    EXPECT_GT(highest, 0.85f);

    a->SetBool("run0", false);
    a->SetTrigger("attack0");
    // The lunge is timed from the Collect that first sees the trigger, not from SetTrigger.
    // Without this call the next one would be the start, with the body still at rest.
    Collect(1.0);  // seen now: the lunge starts
    Collect(1.0 + SceneCollector::kLungeSeconds / 2);
    EXPECT_GT(Translation(list.Of(MeshKind::Capsule)[0]).z, 0.3f);
    Collect(1.0 + SceneCollector::kLungeSeconds + 0.01);
    EXPECT_NEAR(Translation(list.Of(MeshKind::Capsule)[0]).z, 0, 1e-5f);
}

TEST_F(SceneCollectorTest, AUnitThatVanishesFallsOverAndIsGoneAfterTheFall) {
    SkinnedRenderer* unit = Unit("Raider", {0, 0, 0}, true);
    Unit("Rock", {4, 0, 0}, false)->materials = {"keep"};
    // Shows the unit standing first, so that the next Collect can notice it missing.
    Collect(0);
    unit->gameObject().SetActive(false);  // a death hides the body
    // The fall starts at this call's time, which is why the later times are counted from 0.1.
    Collect(0.1);
    EXPECT_EQ(collector.FallingCount(), 1u);
    ASSERT_EQ(Count(MeshKind::Capsule), 1u);
    Collect(0.1 + SceneCollector::kFallSeconds / 2);
    // Lying down: the body's long axis has turned away from up.
    EXPECT_LT(list.Of(MeshKind::Capsule)[0].model[5], 0.8f);
    Collect(0.1 + SceneCollector::kFallSeconds + 0.01);
    EXPECT_EQ(collector.FallingCount(), 0u);
    EXPECT_EQ(Count(MeshKind::Capsule), 0u);
    // Still things (no animator) just go.
    world.Find("/Rock")->SetActive(false);
    Collect(2);
    EXPECT_EQ(collector.FallingCount(), 0u);
}

TEST_F(SceneCollectorTest, TheLaneAndParticlesAreDrawn) {
    GameObject* field = GameObject::Create("Field");
    field->AddComponent<NavSurface>()->size = {16, 0, 64};
    GameObject* fx = GameObject::Create("Fx");
    auto* effect = fx->AddComponent<ParticleEffect>();
    // Leaves the five particles of Emit as the only ones to count.
    effect->playOnAwake = false;
    effect->radius = 0.1f;
    effect->Emit(5);
    // Three lane slabs plus the grass, now that there is a NavSurface.
    ground = 4;
    Collect(0);
    ASSERT_EQ(list.Of(MeshKind::Box).size(), 4u);
    const DrawInstance& lane = list.Of(MeshKind::Box)[0];
    EXPECT_FLOAT_EQ(lane.model[0], 16);             // across
    EXPECT_FLOAT_EQ(lane.model[10], 64);            // along
    // Element 13 is the height of the slab's centre: -0.05 with the top at 0 makes it 0.1 thick.
    EXPECT_NEAR(lane.model[13] + 0.05f, 0, 1e-6f);  // its top is the walkable face
    EXPECT_EQ(Count(MeshKind::Sphere), 5u);
    EXPECT_FLOAT_EQ(list.Of(MeshKind::Sphere)[0].colour[3], 0);  // small sparks glow
}

TEST_F(SceneCollectorTest, HealthBarsShowOverTheBaseAlwaysAndTheirLengthIsTheHealth) {
    GameObject* base = GameObject::Create("Base");
    base->SetActive(false);  // wakes with the designer's health below
    auto* build = base->AddComponent<MainBuild>();
    build->health = 30;
    GameObject* keep = GameObject::Create("Keep", base);
    keep->AddComponent<SkinnedRenderer>()->materials = {"keep"};
    // The health at waking counts as full, so 30 has to be set before this; the 15 set later is
    // then half.
    base->SetActive(true);
    auto bars = [&] {
        std::vector<const DrawInstance*> out;
        for (const DrawInstance& d : list.Of(MeshKind::Box)) {
            // Bars glow while the keep and the ground are lit, so this picks the bars without
            // counting ground boxes. The pointers lead into the list and don't outlast the next
            // Collect, so bars() is called again after each one.
            if (d.colour[3] == 0) out.push_back(&d);
        }
        return out;
    };
    Collect(0);
    auto full = bars();
    ASSERT_EQ(full.size(), 2u);  // at full health still shown: background and fill
    // The length of the matrix's first column is the scale along the bar, however the bar is
    // turned.
    const float width = std::hypot(full[0]->model[0], full[0]->model[1], full[0]->model[2]);
    EXPECT_NEAR(std::hypot(full[1]->model[0], full[1]->model[1], full[1]->model[2]), width, 1e-4f);
    // The keep's box is centred at 2 and 4 tall, so its top is at 4.
    EXPECT_GT(full[0]->model[13], 4.0f);  // above the keep's top

    build->health = 15;
    Collect(0.1);
    auto half = bars();
    ASSERT_EQ(half.size(), 2u);
    // The fill is the second of the pair: 15 of 30 leaves it half the width measured at full
    // health.
    EXPECT_NEAR(std::hypot(half[1]->model[0], half[1]->model[1], half[1]->model[2]), width / 2,
                1e-4f);
}

}  // namespace
}  // namespace kw

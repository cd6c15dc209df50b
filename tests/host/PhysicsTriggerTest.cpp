// Trigger reports: when enter and leave come, and what happens to pairs whose collider is
// switched off, deactivated or destroyed, also from inside a handler.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/core/Time.h"
#include "host/core/World.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/SphereCollider.h"

namespace kw {
namespace {

// All probes append here in the order they are called, so the tests compare the order of reports
// as well as their content.
std::vector<std::string> g_events;

// Logs "Self enter Other" / "Self leave Other" and runs an optional handler.
class PhysicsTriggerTestProbe : public Component {
public:
    std::function<void(Collider&)> onEnter;
    std::function<void(Collider&)> onExit;
    void OnTriggerEnter(Collider& other) override {
        // Logged before the handler runs, so whatever the handler sets off comes later in the
        // list.
        g_events.push_back(gameObject().name + " enter " + other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        g_events.push_back(gameObject().name + " leave " + other.gameObject().name);
        if (onExit) onExit(other);
    }
};
KW_COMPONENT(PhysicsTriggerTestProbe)

enum class Shape { Sphere, Box, Capsule };

class PhysicsTriggerTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }

    // An object with a probe and a collider of that shape (size 1: radius 0.5, box 1x1x1,
    // capsule 0.5 x 2).
    Collider* Make(const std::string& name, Shape shape, Vec3 at, bool trigger,
                   GameObject* parent = nullptr) {
        // Create is given no world. Tests that declare a local World w call this and then step w
        // alone, so they count on new objects landing in the world made last, not in the
        // fixture's.
        GameObject* o = GameObject::Create(name, parent);
        o->transform.localPosition = at;
        o->AddComponent<PhysicsTriggerTestProbe>();
        Collider* c = nullptr;
        switch (shape) {
            case Shape::Sphere:
                c = o->AddComponent<SphereCollider>();
                break;
            case Shape::Box:
                c = o->AddComponent<BoxCollider>();
                break;
            case Shape::Capsule:
                c = o->AddComponent<CapsuleCollider>();
                break;
        }
        c->isTrigger = trigger;
        return c;
    }
    PhysicsTriggerTestProbe* Probe(Collider* c) {
        return c->GetComponent<PhysicsTriggerTestProbe>();
    }
    // One frame with exactly one fixed step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(Time::FixedDeltaTime(), 0);
    }
    // Empties the log as it reads it, so each call returns just the reports since the one before.
    // A test that skips a call finds the old reports mixed into its next comparison.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_events);
        return out;
    }

    World world;
};

using Events = std::vector<std::string>;

// The gate's faces are at x = -1 and 1 and the ball's radius is 0.5, so they touch while the
// ball's centre is from -1.5 to 1.5. Steps of 0.5 are exact in float, which lets the test land
// right on both limits.
TEST_F(PhysicsTriggerTest, SphereCrossingABoxTriggerEntersOnceStaysAndLeavesOnce) {
    Collider* gate = Make("Gate", Shape::Box, {0, 0, 0}, true);
    gate->GetComponent<BoxCollider>()->size = {2, 2, 2};
    Collider* ball = Make("Ball", Shape::Sphere, {-5, 0, 0}, false);
    // -1 stands for not seen yet, which also lets the loop notice a second enter or leave.
    int enterStep = -1, leaveStep = -1;
    for (int step = 0; step <= 20; ++step) {
        ball->transform().localPosition.x = -5 + 0.5f * step;
        Step();
        Events events = Take();
        // Steps with no report are expected before, during and after the contact: staying inside
        // says nothing.
        if (events.empty()) continue;
        // The gate was made first, so its side of the pair is reported first, both on entering and
        // on leaving.
        if (events == Events{"Gate enter Ball", "Ball enter Gate"}) {
            EXPECT_EQ(enterStep, -1) << "entered twice";
            enterStep = step;
        } else if (events == Events{"Gate leave Ball", "Ball leave Gate"}) {
            EXPECT_EQ(leaveStep, -1) << "left twice";
            leaveStep = step;
        } else {
            ADD_FAILURE() << "unexpected reports at step " << step << ": " << events[0];
        }
    }
    // Touching counts: the ball's surface meets the face at x = -1.5 and leaves past 1.5.
    EXPECT_EQ(enterStep, 7);   // x = -1.5
    // At step 13 the ball is at x = 1.5 and still touches; step 14 is the first one clear of the
    // gate.
    EXPECT_EQ(leaveStep, 14);  // x = 2
}

TEST_F(PhysicsTriggerTest, APairReportsWhenOneSideIsATrigger) {
    struct Case {
        Shape a;
        bool aTrigger;
        Shape b;
        bool bTrigger;
        bool reports;
    };
    const Case cases[] = {
        {Shape::Box, true, Shape::Sphere, false, true},
        {Shape::Sphere, false, Shape::Capsule, true, true},
        {Shape::Capsule, true, Shape::Box, false, true},
        {Shape::Sphere, true, Shape::Sphere, true, true},  // trigger against trigger
        {Shape::Box, true, Shape::Box, true, true},
        {Shape::Capsule, false, Shape::Capsule, false, false},  // two solids: nothing
        {Shape::Box, false, Shape::Sphere, false, false},
    };
    for (const Case& c : cases) {
        // A new world for each case, so colliders of the case before cannot add pairs.
        World w;
        g_events.clear();
        Collider* a = Make("A", c.a, {0, 0, 0}, c.aTrigger);
        // This offset makes every pairing in the table overlap: two spheres are 0.906 apart
        // against radii adding up to 1, and a sphere's centre is 0.4 from the box's face. Silence
        // in the solid cases therefore comes from the missing trigger, not from a gap.
        Make("B", c.b, {0.9f, 0.1f, 0}, c.bTrigger);
        w.Frame(Time::FixedDeltaTime(), 0);
        Events expected;
        if (c.reports) expected = {"A enter B", "B enter A"};
        EXPECT_EQ(Take(), expected) << int(c.a) << c.aTrigger << " vs " << int(c.b) << c.bTrigger;
        Destroy(a->gameObject());
        w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_EQ(Take(), Events{});  // destroyed: no leave
    }
}

TEST_F(PhysicsTriggerTest, BoxesWhoseBoundsOverlapButNotTheirShapesReportNothing) {
    // A box turned 45 degrees about y reaches x = 0.707 only at its corner, at z = 0; a ball
    // at (0.75, 0, 0.7) is inside its bounding box but clear of the box itself.
    Collider* diamond = Make("Diamond", Shape::Box, {0, 0, 0}, true);
    diamond->transform().localRotation = Quat::Euler(0, 45, 0);
    Collider* ball = Make("Ball", Shape::Sphere, {0.75f, 0, 0.7f}, false);
    // The box's slanted face is 0.525 from the ball's first position, more than the radius of 0.2,
    // though the ball reaches back to x = 0.55, short of the bounding box's 0.707. At z = 0 the
    // corner is just 0.043 away.
    ball->GetComponent<SphereCollider>()->radius = 0.2f;
    Step(2);
    EXPECT_EQ(Take(), Events{});
    ball->transform().localPosition = {0.75f, 0, 0};  // now it touches the corner
    Step();
    EXPECT_EQ(Take(), (Events{"Diamond enter Ball", "Ball enter Diamond"}));
}

// Zone and ball start 6 apart with radii of 0.5. Each change alters one thing that places or sizes
// the ball's collider and brings the two together. The changes go straight into fields or the
// hierarchy, with no call to tell the collider, so the next step has to pick them up by itself.
TEST_F(PhysicsTriggerTest, CollidersFollowTheirObjectsWorldTransform) {
    struct Case {
        const char* what;
        std::function<void(GameObject& ball, GameObject& holder)> change;
    };
    const Case cases[] = {
        {"move the object", [](GameObject& b, GameObject&) { b.transform.localPosition.x = 3; }},
        {"move its parent", [](GameObject&, GameObject& h) { h.transform.localPosition.x = 6; }},
        {"turn its parent",
         [](GameObject&, GameObject& h) {
             h.transform.localRotation = Quat::Euler(0, 180, 0);  // (-3, 0, 0) becomes (3, 0, 0)
         }},
        {"scale the object",
         [](GameObject& b, GameObject&) {
             // The radius scales with the object: 0.5 * 12 = 6, which reaches from x = -3 to the
             // zone's centre at 3.
             b.transform.localScale = {12, 12, 12};
         }},
        {"shift the center",
         [](GameObject& b, GameObject&) {
             // The collider's center is an offset from its object, so -3 + 6 puts the sphere on
             // the zone while the object stays where it was.
             b.GetComponent<Collider>()->center = {6, 0, 0};
         }},
        {"grow its radius",
         [](GameObject& b, GameObject&) { b.GetComponent<SphereCollider>()->radius = 6; }},
        {"move it under another parent",
         [](GameObject& b, GameObject&) {
             GameObject* other = GameObject::Create("Other");
             other->transform.localPosition.x = 6;
             // Counts on SetParent keeping the local position: -3 under a parent at 6 is 3 in the
             // world. Were the world position kept instead, the ball would stay at -3 and never
             // meet the zone.
             b.SetParent(other);
         }},
        {"move its grandparent",
         [](GameObject&, GameObject& h) {
             GameObject* top = GameObject::Create("Top");
             h.SetParent(top);
             // Two levels up: the holder's own local position does not change, so a check of the
             // direct parent alone would miss this move.
             top->transform.localPosition.x = 6;
         }},
    };
    for (const Case& c : cases) {
        World w;
        g_events.clear();
        Make("Zone", Shape::Sphere, {3, 0, 0}, true);
        GameObject* holder = GameObject::Create("Holder");
        Collider* ball = Make("Ball", Shape::Sphere, {-3, 0, 0}, false, holder);
        w.Frame(Time::FixedDeltaTime(), 0);
        // A step while still apart, so that the enter below can come only from the change.
        EXPECT_EQ(Take(), Events{}) << c.what;
        c.change(ball->gameObject(), *holder);
        w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_EQ(Take(), (Events{"Zone enter Ball", "Ball enter Zone"})) << c.what;
    }
}

TEST_F(PhysicsTriggerTest, ASizeChangedInPlayCountsFromTheNextStep) {
    for (Shape shape : {Shape::Box, Shape::Capsule}) {
        World w;
        g_events.clear();
        Make("Zone", Shape::Sphere, {3, 0, 0}, true);
        Collider* post = Make("Post", shape, {-3, 0, 0}, false);
        w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_EQ(Take(), Events{});
        if (auto* box = dynamic_cast<BoxCollider*>(post)) {
            // Half of 12 is 6, so the box now reaches from x = -3 to 3, the zone's centre.
            box->size = {12, 1, 1};
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(post)) {
            // The side reaches x = -3 + 5.8 = 2.8, past the zone's near edge at 2.5. The height
            // grows as well, to stay above twice the radius, 11.6.
            capsule->radius = 5.8f;
            capsule->height = 12;
        }
        w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_EQ(Take(), (Events{"Zone enter Post", "Post enter Zone"}))
            << (shape == Shape::Box ? "box" : "capsule");
    }
}

// Switching off is not the same as moving apart: the pair ends without a leave, and switching on
// starts a new pair with a new enter, even if nothing moved. Code that undoes in leave what it did
// in enter cannot count on the call here.
TEST_F(PhysicsTriggerTest, SwitchedOffLeavesSilentlyAndReportsAnewWhenBackOn) {
    struct Case {
        const char* what;
        std::function<void(Collider& ball, bool on)> set;
    };
    const Case cases[] = {
        {"collider disabled", [](Collider& b, bool on) { b.SetEnabled(on); }},
        {"object deactivated", [](Collider& b, bool on) { b.gameObject().SetActive(on); }},
        {"parent deactivated",
         [](Collider& b, bool on) { b.gameObject().parent()->SetActive(on); }},
    };
    for (const Case& c : cases) {
        World w;
        g_events.clear();
        Make("Cloud", Shape::Box, {0, 0, 0}, true);
        // The parent is there for the third case, which switches the ball off through it and never
        // touches the ball's own flags.
        Collider* ball = Make("Ball", Shape::Sphere, {0, 0, 0}, false, GameObject::Create("Team"));
        w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_EQ(Take().size(), 2u) << c.what;
        c.set(*ball, false);
        w.Frame(Time::FixedDeltaTime(), 0);
        // A second step, to show that the leave is not merely late.
        w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_EQ(Take(), Events{}) << c.what;
        EXPECT_FALSE(ball->inWorld()) << c.what;
        c.set(*ball, true);
        w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_EQ(Take(), (Events{"Cloud enter Ball", "Ball enter Cloud"})) << c.what;
        // Off and on again between two steps: the pair is new all the same.
        c.set(*ball, false);
        // No step runs while the ball is off, so comparing the pairs touching at one step with
        // those at the next would show no change. The switch itself has to end the old pair for
        // the enter to come again.
        c.set(*ball, true);
        w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_EQ(Take(), (Events{"Cloud enter Ball", "Ball enter Cloud"})) << c.what;
    }
}

TEST_F(PhysicsTriggerTest, DestroyingEitherSideEndsItsPairsWithoutCalls) {
    // Both roles are tried, since the trigger and the solid side may each be the one that goes.
    for (bool destroyCloud : {true, false}) {
        World w;
        g_events.clear();
        Collider* cloud = Make("Cloud", Shape::Sphere, {0, 0, 0}, true);
        Collider* enemy = Make("Enemy", Shape::Capsule, {0, 0, 0}, false);
        w.Frame(Time::FixedDeltaTime(), 0);
        // Drops the enter reports, which are not the subject here.
        Take();
        Destroy((destroyCloud ? cloud : enemy)->gameObject());
        w.Frame(Time::FixedDeltaTime(), 0);
        w.Frame(Time::FixedDeltaTime(), 0);
        EXPECT_EQ(Take(), Events{}) << destroyCloud;
        // A quiet log would also fit a pair that is still held, so the count checks that it is
        // really gone.
        EXPECT_EQ(w.System<PhysicsWorld>().stats().touchingPairs, 0u);
    }
}

TEST_F(PhysicsTriggerTest, AHandlerMayDestroyTheOtherSide) {
    Collider* cloud = Make("Cloud", Shape::Sphere, {0, 0, 0}, true);
    // A Ref rather than a plain pointer, because the ball is destroyed during the step and the
    // test asks afterwards whether it still exists.
    Ref<Collider> ball = Make("Ball", Shape::Sphere, {0.5f, 0, 0}, false);
    // The box spans x = 0.7 to 1.7. The ball reaches 1.0 and touches it, the cloud reaches 0.5 and
    // does not, so the ball is in two pairs and the second is reported after the handler has run.
    Make("Zone", Shape::Box, {1.2f, 0, 0}, true);
    Probe(cloud)->onEnter = [](Collider& other) { Destroy(other.gameObject()); };
    Step();
    // Destruction waits for the end of the frame: the rest of this step's reports still come.
    EXPECT_EQ(Take(), (Events{"Cloud enter Ball", "Ball enter Cloud", "Ball enter Zone",
                              "Zone enter Ball"}));
    EXPECT_FALSE(ball);
    // Neither the cloud nor the zone hears a leave for the destroyed ball in the steps that
    // follow.
    Step(2);
    EXPECT_EQ(Take(), Events{});
}

TEST_F(PhysicsTriggerTest, ASideSwitchedOffByAHandlerGetsNoMoreReports) {
    Collider* cloud = Make("Cloud", Shape::Sphere, {0, 0, 0}, true);
    Collider* ball = Make("Ball", Shape::Sphere, {0.5f, 0, 0}, false);
    Make("Zone", Shape::Box, {1.2f, 0, 0}, true);
    // Unlike Destroy, SetEnabled works at once: the ball loses its own half of this very pair as
    // well as the whole pair with the zone, though the step had found both.
    Probe(cloud)->onEnter = [](Collider& other) { other.SetEnabled(false); };
    Step();
    EXPECT_EQ(Take(), Events{"Cloud enter Ball"});
    // Otherwise the handler would switch the ball off again in the next step.
    Probe(cloud)->onEnter = nullptr;
    ball->SetEnabled(true);
    Step();
    // Back on, the ball counts as newer than the zone: that pair now reports zone first.
    EXPECT_EQ(Take(), (Events{"Cloud enter Ball", "Ball enter Cloud", "Zone enter Ball",
                              "Ball enter Zone"}));
}

TEST_F(PhysicsTriggerTest, AColliderSpawnedByAHandlerReportsFromTheNextStep) {
    Collider* cloud = Make("Cloud", Shape::Sphere, {0, 0, 0}, true);
    Make("Ball", Shape::Sphere, {0.5f, 0, 0}, false);
    // The name check matters in the second step, when the cloud also enters the splash: without it
    // that enter would spawn another one.
    Probe(cloud)->onEnter = [this](Collider& other) {
        if (other.gameObject().name == "Ball") {
            // Placed on the ball's centre, 0.5 from the cloud's, so it overlaps both from the
            // moment it exists.
            Make("Splash", Shape::Sphere, other.transform().Position(), true);
        }
    };
    Step();
    EXPECT_EQ(Take(), (Events{"Cloud enter Ball", "Ball enter Cloud"}));
    Step();
    // The splash touches the ball and the cloud (a trigger too).
    EXPECT_EQ(Take(), (Events{"Cloud enter Splash", "Splash enter Cloud", "Ball enter Splash",
                              "Splash enter Ball"}));
}

TEST_F(PhysicsTriggerTest, IgnoredLayerPairsReportNothing) {
    Collider* zone = Make("Zone", Shape::Box, {0, 0, 0}, true);
    Collider* ghost = Make("Ghost", Shape::Sphere, {0, 0, 0}, false);
    // Stays on its default layer as a control: it shows that the zone still reports, and that only
    // the pair of layers 8 and 9 is silenced. Ghost and ball overlap too, but both are solid.
    Make("Ball", Shape::Sphere, {0.2f, 0, 0}, false);
    zone->gameObject().layer = 8;
    ghost->gameObject().layer = 9;
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers the other way round, since the setting holds for the pair in either
    // order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Step();
    EXPECT_EQ(Take(), (Events{"Zone enter Ball", "Ball enter Zone"}));
    // Moving to a layer that meets the zone is a new contact.
    ghost->gameObject().layer = 3;
    // The ghost has not moved and has overlapped the zone all along, so the layers have to be
    // looked at again in each step, not just when two colliders first meet.
    Step();
    EXPECT_EQ(Take(), (Events{"Zone enter Ghost", "Ghost enter Zone"}));
}

TEST_F(PhysicsTriggerTest, EveryComponentOfBothObjectsIsCalled) {
    Collider* cloud = Make("Cloud", Shape::Sphere, {0, 0, 0}, true);
    // A second probe on the same object, still with one collider: there is one pair, but the
    // cloud's line appears twice, and both of its probes are called before the ball's.
    cloud->gameObject().AddComponent<PhysicsTriggerTestProbe>();
    Make("Ball", Shape::Sphere, {0, 0, 0}, false);
    Step();
    EXPECT_EQ(Take(), (Events{"Cloud enter Ball", "Cloud enter Ball", "Ball enter Cloud"}));
}

}  // namespace
}  // namespace kw

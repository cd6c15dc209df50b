// Pointer events reaching the world: a ray from the main camera through the point finds
// the nearest collider whose object takes pointer events, through any in front that take
// none, and that object's components get the Down; Drag and Up follow the object that got
// the Down; a widget over the point keeps the event from the world.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/core/GameObject.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/media/Camera.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Physics.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/Widget.h"

namespace kw {
namespace {

// "Down0;Drag0;Up0": the pointer hooks that reached it, with the finger id.
class PointerRouterTestProbe : public Component {
public:
    std::string got;
    bool fail = false;
    void OnPointerDown(const PointerEvent& e) override { Record("Down", e); }
    void OnPointerDrag(const PointerEvent& e) override { Record("Drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Record("Up", e); }

private:
    void Record(const char* what, const PointerEvent& e) {
        if (!got.empty()) got += ';';
        got += what;
        got += std::to_string(e.fingerId);
        if (fail) throw std::runtime_error("handler failed");
    }
};
KW_COMPONENT(PointerRouterTestProbe)

// Listens to the lift only: still a taker (it needs the press to hear the lift).
class PointerRouterTestLiftOnly : public Component {
public:
    int ups = 0;
    void OnPointerUp(const PointerEvent&) override { ++ups; }
};
KW_COMPONENT(PointerRouterTestLiftOnly)

// A taker by inheritance, one that keeps its hook out of reach, and one that declines.
class PointerRouterTestDerived : public PointerRouterTestProbe {};
KW_COMPONENT(PointerRouterTestDerived)
class PointerRouterTestPrivate : public Component {
    void OnPointerDown(const PointerEvent&) override {}
};
KW_COMPONENT(PointerRouterTestPrivate)
class PointerRouterTestDeclines : public PointerRouterTestProbe {
public:
    bool TakesPointer() const override { return false; }
};
KW_COMPONENT(PointerRouterTestDeclines)

class PointerRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        crate = AddTarget("Crate", {0, 0, 10});
        rock = AddTarget("Rock", {0, 3, 10});
        Frames(2);  // colliders settle into the physics world
        onCrate = camera->WorldToScreenPoint(crate->transform().Position());
        onRock = camera->WorldToScreenPoint(rock->transform().Position());
    }
    PointerRouterTestProbe* AddTarget(const char* name, Vec3 at) {
        return AddBox(name, at)->AddComponent<PointerRouterTestProbe>();
    }
    // A box that takes no pointer events (a warrior's body, or a trigger volume).
    GameObject* AddBox(const char* name, Vec3 at, bool trigger = false) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = trigger;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1 / 60.0, 0);
    }
    void Pointer(PointerEvent::Phase phase, Vec2 p, int finger = 0) {
        Input::QueuePointer(phase, p, finger);
        Frames(1);
    }
    void Tap(Vec2 p) {
        Input::QueueTap(p);
        Frames(2);
    }

    World world;
    Camera* camera = nullptr;
    PointerRouterTestProbe* crate = nullptr;
    PointerRouterTestProbe* rock = nullptr;
    Vec2 onCrate, onRock;
    const Vec2 onNothing{60, 60};
};

TEST_F(PointerRouterTest, ARayThroughThePointReachesTheColliderUnlessAWidgetCoversIt) {
    Tap(onCrate);
    EXPECT_EQ(crate->got, "Down0;Up0");
    EXPECT_EQ(PointerRouter::ObjectAt(onCrate), &crate->gameObject());
    EXPECT_EQ(PointerRouter::ObjectAt(onNothing), nullptr);
    Tap(onNothing);

    auto* cover = GameObject::Create("Cover")->AddComponent<Widget>();
    cover->Place(onCrate, {200, 200});
    crate->got.clear();
    Tap(onCrate);
    EXPECT_EQ(crate->got, "");
    cover->raycastTarget = false;  // shown, but lets the pointer through
    Tap(onCrate);
    cover->raycastTarget = true;
    cover->gameObject().SetActive(false);  // a hidden panel lets it through too
    Tap(onCrate);
    EXPECT_EQ(crate->got, "Down0;Up0;Down0;Up0");

    // No main camera: the world gets nothing.
    camera->gameObject().SetActive(false);
    Tap(onCrate);
    EXPECT_EQ(crate->got, "Down0;Up0;Down0;Up0");
    EXPECT_EQ(rock->got, "");
}

TEST_F(PointerRouterTest, APressGoesThroughCollidersThatTakeNoPointerEventsToTheNearestTaker) {
    using P = PointerEvent::Phase;
    // The crate (10 away) has a trigger volume and a plain body in front of it on the ray.
    GameObject* volume = AddBox("Volume", {0, 0, 6}, true);
    GameObject* body = AddBox("Body", {0, 0, 8});
    volume->AddComponent<PointerRouterTestLiftOnly>()->SetEnabled(false);  // off: no taker
    Frames(2);
    ASSERT_EQ(Physics::RaycastAll(camera->ScreenPointToRay(onCrate)).size(), 3u);
    EXPECT_EQ(PointerRouter::ObjectAt(onCrate), &crate->gameObject());
    Pointer(P::Down, onCrate);
    Pointer(P::Drag, onCrate);
    Pointer(P::Up, onCrate);
    EXPECT_EQ(crate->got, "Down0;Drag0;Up0");

    // A nearer object that takes pointer events wins; the crate behind it hears nothing.
    crate->got.clear();
    auto* near = body->AddComponent<PointerRouterTestProbe>();
    Tap(onCrate);
    EXPECT_EQ(near->got, "Down0;Up0");
    EXPECT_EQ(crate->got, "");

    // A component that only listens to the lift takes the press too, and hears the lift.
    auto* lift = volume->GetComponent<PointerRouterTestLiftOnly>();
    lift->SetEnabled(true);
    Tap(onCrate);
    EXPECT_EQ(lift->ups, 1);
    EXPECT_EQ(near->got, "Down0;Up0");

    // Where nothing on the ray takes pointer events, the press goes to nothing.
    lift->SetEnabled(false);
    near->SetEnabled(false);
    crate->SetEnabled(false);
    Pointer(P::Down, onCrate, 3);
    EXPECT_EQ(PointerRouter::ObjectAt(onCrate), nullptr);
    EXPECT_EQ(world.System<PointerRouter>().PressedObject(3), nullptr);
    crate->SetEnabled(true);  // turned on under a held finger: it still gets no lift
    Pointer(P::Up, onCrate, 3);
    EXPECT_EQ(crate->got, "");
}

TEST_F(PointerRouterTest, ATypeTakesPointerEventsWhenItOverridesAPointerHook) {
    struct Case {
        const TypeInfo& type;
        bool takes;
    } cases[] = {
        {TypeOf<PointerRouterTestProbe>(), true},
        {TypeOf<PointerRouterTestLiftOnly>(), true},
        {TypeOf<PointerRouterTestDerived>(), true},
        {TypeOf<PointerRouterTestPrivate>(), true},
        {TypeOf<BoxCollider>(), false},
        {TypeOf<Camera>(), false},
        {TypeOf<Widget>(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.type.takesPointer, c.takes) << c.type.name;

    // A component may decline for itself: the press goes on to the crate behind it.
    auto* declines = AddBox("Declines", {0, 0, 7})->AddComponent<PointerRouterTestDeclines>();
    Frames(2);
    Tap(onCrate);
    EXPECT_EQ(declines->got, "");
    EXPECT_EQ(crate->got, "Down0;Up0");
}

TEST_F(PointerRouterTest, DragAndUpFollowTheObjectThatGotTheDown) {
    using P = PointerEvent::Phase;
    world.System<PointerRouter>();
    Pointer(P::Down, onCrate, 2);
    EXPECT_EQ(world.System<PointerRouter>().PressedObject(2), &crate->gameObject());
    Pointer(P::Drag, onRock, 2);
    Pointer(P::Drag, onNothing, 2);
    Pointer(P::Up, onRock, 2);
    EXPECT_EQ(crate->got, "Down2;Drag2;Drag2;Up2");
    EXPECT_EQ(rock->got, "");
    EXPECT_EQ(world.System<PointerRouter>().PressedObject(2), nullptr);

    // A Down on nothing: dragging onto an object and lifting there gives it nothing.
    crate->got.clear();
    Pointer(P::Down, onNothing);
    Pointer(P::Drag, onCrate);
    Pointer(P::Up, onCrate);
    EXPECT_EQ(crate->got, "");

    // A Down on a widget: the world below never hears of the finger.
    auto* cover = GameObject::Create("Cover")->AddComponent<Widget>();
    cover->Place(onCrate, {100, 100});
    Pointer(P::Down, onCrate);
    cover->gameObject().SetActive(false);
    Pointer(P::Drag, onCrate);
    Pointer(P::Up, onCrate);
    EXPECT_EQ(crate->got, "");

    // The pressed object goes away before the Up: nobody else gets it.
    Pointer(P::Down, onRock, 1);
    Destroy(rock->gameObject());
    Pointer(P::Drag, onCrate, 1);
    Pointer(P::Up, onCrate, 1);
    EXPECT_EQ(crate->got, "");
}

TEST_F(PointerRouterTest, EveryEnabledComponentGetsTheEventEvenIfOneThrows) {
    auto* second = crate->gameObject().AddComponent<PointerRouterTestProbe>();
    auto* off = crate->gameObject().AddComponent<PointerRouterTestProbe>();
    off->SetEnabled(false);
    crate->fail = true;
    Tap(onCrate);
    EXPECT_EQ(crate->got, "Down0;Up0");
    EXPECT_EQ(second->got, "Down0;Up0");
    EXPECT_EQ(off->got, "");
}

}  // namespace
}  // namespace kw

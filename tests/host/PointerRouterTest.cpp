// Pointer events reaching the world: a ray from the main camera through the point finds a
// collider, whose object's components get the Down; Drag and Up follow the object that got
// the Down; a widget over the point keeps the event from the world.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/core/GameObject.h"
#include "host/core/Input.h"
#include "host/core/World.h"
#include "host/media/Camera.h"
#include "host/physics/BoxCollider.h"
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
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        o->AddComponent<BoxCollider>()->size = {2, 2, 2};
        return o->AddComponent<PointerRouterTestProbe>();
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

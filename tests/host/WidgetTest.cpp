// Widget placement on the canvas, draw order and the hit test (later siblings and children
// on top, hidden widgets never found), and an image's fill amount.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/ui/Image.h"
#include "host/ui/UI.h"
#include "host/ui/Widget.h"

namespace kw {
namespace {

Widget* AddWidget(const char* name, GameObject* parent, Vec2 position, Vec2 size) {
    auto* w = GameObject::Create(name, parent)->AddComponent<Widget>();
    w->Place(position, size);
    return w;
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = AddWidget("Canvas", nullptr, {540, 960}, {1080, 1920});
        back = AddWidget("Back", &canvas->gameObject(), {0, 0}, {400, 400});
        badge = AddWidget("Badge", &back->gameObject(), {-150, 150}, {50, 50});
        front = AddWidget("Front", &canvas->gameObject(), {100, 0}, {400, 400});
        glass = AddWidget("Glass", &canvas->gameObject(), {0, 0}, {1080, 1920});
        glass->raycastTarget = false;
        popup = AddWidget("Popup", nullptr, {540, 960}, {1080, 1920});
        popup->gameObject().SetActive(false);
    }

    static std::string At(Vec2 p) {
        Widget* w = UI::WidgetAt(p);
        return w ? w->gameObject().name : "none";
    }

    World world;
    Widget *canvas, *back, *badge, *front, *glass, *popup;
};

TEST_F(WidgetTest, RectsArePlacedFromTheParentWidgetsCentre) {
    EXPECT_EQ(canvas->Rect(), (CanvasRect{0, 0, 1080, 1920}));
    EXPECT_EQ(back->Rect(), (CanvasRect{340, 760, 740, 1160}));
    EXPECT_EQ(badge->Rect(), (CanvasRect{365, 1085, 415, 1135}));
    EXPECT_EQ(badge->ParentWidget(), back);
    // A pivot at the bottom-left corner; an object without a widget in between is skipped.
    GameObject* group = GameObject::Create("Group", &front->gameObject());
    Widget* corner = AddWidget("Corner", group, {10, 20}, {30, 40});
    corner->pivot = {0, 0, 0};
    EXPECT_EQ(corner->ParentWidget(), front);
    EXPECT_EQ(corner->Rect(), (CanvasRect{650, 980, 680, 1020}));
    // Without a parent widget the position is absolute.
    corner->gameObject().SetParent(nullptr);
    EXPECT_EQ(corner->Rect(), (CanvasRect{10, 20, 40, 60}));
}

TEST_F(WidgetTest, HitTestFindsTheTopmostVisibleTarget) {
    struct Case {
        Vec2 point;
        const char* widget;
    };
    const Case cases[] = {
        {{540, 960}, "Front"},   // the later sibling lies on top; Glass takes no pointer
        {{400, 960}, "Back"},    // only Back is there
        {{390, 1110}, "Badge"},  // a child lies on its parent
        {{50, 50}, "Canvas"},   {{1080, 1920}, "Canvas"},  // edges belong to the rectangle
        {{-1, 10}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(At(c.point), c.widget) << c.point.x << "," << c.point.y;
    EXPECT_TRUE(UI::IsPointerOverOverlay({50, 50}));
    EXPECT_FALSE(UI::IsPointerOverOverlay({-1, 10}));

    // A later sibling of the parent covers the child too.
    front->anchoredPosition = {-100, 100, 0};
    EXPECT_EQ(At({390, 1110}), "Front");
}

TEST_F(WidgetTest, HiddenWidgetsAreNeitherDrawnNorHit) {
    EXPECT_EQ(UI::VisibleWidgets(), (std::vector<Widget*>{canvas, back, badge, front, glass}));

    popup->gameObject().SetActive(true);  // a panel shown over everything
    EXPECT_EQ(At({390, 1110}), "Popup");
    popup->gameObject().SetActive(false);

    back->gameObject().SetActive(false);  // hides its child as well
    EXPECT_EQ(At({390, 1110}), "Canvas");
    EXPECT_EQ(At({400, 960}), "Canvas");
    EXPECT_EQ(UI::VisibleWidgets(), (std::vector<Widget*>{canvas, front, glass}));
    back->gameObject().SetActive(true);

    front->SetEnabled(false);  // a disabled widget is hidden too
    EXPECT_EQ(At({540, 960}), "Back");
    EXPECT_FALSE(front->Visible());
}

TEST(ImageTest, FillAmountReadsClampedAndTheOriginMustFitTheMethod) {
    World world;
    auto* image = GameObject::Create("Bar")->AddComponent<Image>();
    for (auto [set, read] : {std::pair{0.25f, 0.25f}, {1.5f, 1.0f}, {-2.0f, 0.0f}}) {
        image->SetFillAmount(set);
        EXPECT_EQ(image->FillAmount(), read) << set;
    }
    // As a scene file or the sim's set writes it.
    const FieldInfo* field = image->Type().Field("fillAmount");
    ASSERT_NE(field, nullptr);
    *static_cast<float*>(field->access(image)) = 3;
    EXPECT_EQ(image->FillAmount(), 1);

    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = FillOrigin::Right;
    EXPECT_FALSE(image->CheckContent());
    image->fillOrigin = FillOrigin::Bottom;
    ASSERT_TRUE(image->CheckContent());
    EXPECT_EQ(image->CheckContent()->field, "fillOrigin");
    image->fillMethod = FillMethod::Radial;
    EXPECT_FALSE(image->CheckContent());
}

}  // namespace
}  // namespace kw

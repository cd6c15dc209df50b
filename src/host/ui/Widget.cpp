/*
 * Works out a widget's rectangle from its own placement and its ancestors', on each call, so
 * moving a parent moves its children with no further update.
 */
#include "host/ui/Widget.h"

#include "host/core/GameObject.h"

namespace kw {

Widget* Widget::ParentWidget() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (Widget* w = o->GetComponent<Widget>()) return w;
    }
    return nullptr;
}

CanvasRect Widget::Rect() const {
    Vec2 at{anchoredPosition.x, anchoredPosition.y};
    if (const Widget* parent = ParentWidget()) at = at + parent->Rect().Center();
    // With at.x 540, width 100 and pivot 0.5 the rectangle runs from 490 to 590; with pivot 0,
    // from 540 to 640.
    const float left = at.x - pivot.x * size.x;
    const float bottom = at.y - pivot.y * size.y;
    return {left, bottom, left + size.x, bottom + size.y};
}

void Widget::Place(Vec2 position, Vec2 newSize) {
    anchoredPosition = {position.x, position.y, 0};
    size = {newSize.x, newSize.y, 0};
}

void Widget::Reflect(TypeBuilder& t) {
    t.Field("anchoredPosition", &Widget::anchoredPosition);
    t.Field("size", &Widget::size);
    t.Field("pivot", &Widget::pivot);
    t.Field("raycastTarget", &Widget::raycastTarget);
}

KW_COMPONENT(Widget)

}  // namespace kw

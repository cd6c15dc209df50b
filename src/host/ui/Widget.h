#pragma once
// Base of everything drawn on the 1080x1920 canvas (origin bottom-left, y up): a rectangle
// placed by its pivot point, relative to the centre of the nearest ancestor widget (absolute
// when there is none). A widget is visible while its component is enabled and its object is
// active in the hierarchy; widgets draw in hierarchy order, so later siblings and children
// lie on top and take the pointer first. A plain Widget draws nothing: it is a panel or a
// pointer blocker.

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace kw {

// An axis-aligned rectangle in canvas units.
struct CanvasRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    Vec2 Center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    Vec2 Size() const { return {xMax - xMin, yMax - yMin}; }
    // Edges included; an empty or inverted rectangle contains nothing.
    bool Contains(Vec2 p) const {
        return xMin < xMax && yMin < yMax && p.x >= xMin && p.x <= xMax && p.y >= yMin &&
               p.y <= yMax;
    }
    bool operator==(const CanvasRect&) const = default;
};

class Widget : public Component {
public:
    // Where the pivot sits (x, y; z unused): from the parent widget's centre, else absolute.
    Vec3 anchoredPosition;
    // Width and height in canvas units (z unused).
    Vec3 size{100, 100, 0};
    // The point of the rectangle that anchoredPosition places, 0..1 from its bottom-left.
    Vec3 pivot{0.5f, 0.5f, 0};
    // Whether the widget takes the pointer (and hides what lies under it).
    bool raycastTarget = true;

    // The rectangle on the canvas, after the parent widgets' placement.
    CanvasRect Rect() const;
    // Enabled and on an object active in the hierarchy.
    bool Visible() const { return isActiveAndEnabled(); }
    // The first widget on the nearest ancestor that has one, or null.
    Widget* ParentWidget() const;
    // Sets anchoredPosition and size from code.
    void Place(Vec2 position, Vec2 newSize);

    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

#pragma once
// Questions about the canvas of the current world: which widgets show, in what order, and
// which one a point on the canvas falls on. Hidden widgets (disabled, or on an inactive
// object or under an inactive parent) are never found.

#include <vector>

#include "host/core/Math.h"

namespace kw {

class Widget;

class UI {
public:
    // Visible widgets in draw order, back to front: depth first in hierarchy order (an
    // object's widgets in component order, then its children), roots in scene order.
    static std::vector<Widget*> VisibleWidgets();
    // The topmost visible widget that takes the pointer and holds the point, or null.
    static Widget* WidgetAt(Vec2 canvas);
    // Whether a widget under the point takes the pointer (so the world under it does not).
    static bool IsPointerOverOverlay(Vec2 canvas) { return WidgetAt(canvas) != nullptr; }
};

}  // namespace kw

/*
 * Lists where the visible masks lie on the canvas, worked out anew on each call; with no current
 * world the list is empty.
 */
#include "host/ui/Mask.h"

#include "host/core/World.h"

namespace kw {

Mask::Mask() {
    // Widget starts with this on.
    raycastTarget = false;
}

std::vector<CanvasRect> Mask::VisibleRects() {
    std::vector<CanvasRect> rects;
    World* world = World::TryCurrent();
    if (!world) return rects;
    for (const Mask* m : world->FindObjectsOfType<Mask>()) {
        if (m->Visible()) rects.push_back(m->Rect());
    }
    return rects;
}

void Mask::Reflect(TypeBuilder& t) {
    Widget::Reflect(t);
    t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

KW_COMPONENT(Mask)

}  // namespace kw

/*
 * Walks the current world's object tree to list its visible widgets, and searches that list from
 * the end, where the topmost lie, to find what a point hits.
 */
#include "host/ui/UI.h"

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/ui/Widget.h"

namespace kw {
namespace {

void Collect(const GameObject& o, std::vector<Widget*>& out) {
    // Objects under an inactive one are inactive as well, so the whole branch can be skipped.
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->enabled()) out.push_back(w);
    }
    for (const auto& child : o.children()) Collect(*child, out);
}

}  // namespace

std::vector<Widget*> UI::VisibleWidgets() {
    std::vector<Widget*> out;
    if (World* world = World::TryCurrent()) {
        for (const auto& root : world->roots()) Collect(*root, out);
    }
    return out;
}

Widget* UI::WidgetAt(Vec2 canvas) {
    const std::vector<Widget*> widgets = VisibleWidgets();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if ((*it)->raycastTarget && (*it)->Rect().Contains(canvas)) return *it;
    }
    return nullptr;
}

}  // namespace kw

#pragma once
// A rectangle that inverse-masked images leave out: an image whose material compares the
// stencil not-equal (Material::kStencilNotEqual, a CustomMask) draws everywhere in its own
// rectangle except inside the rectangles of the visible Masks, which so become holes in a
// dimming layer. A Mask takes no taps unless raycastTarget is turned on, so whatever shows
// through the hole can still be tapped.

#include <vector>

#include "host/ui/Widget.h"

namespace kw {

class Mask : public Widget {
public:
    // A mask takes no taps unless raycastTarget is turned on.
    Mask();

    // Whether an Image on the mask's own object is drawn as well; off: the hole is bare.
    bool showMaskGraphic = true;

    // The rectangles of every visible Mask, in creation order (for the painter).
    static std::vector<CanvasRect> VisibleRects();

    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

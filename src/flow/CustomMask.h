#pragma once
// An image that draws only outside the masks: a dimming layer with a hole where a Mask lies
// (the tutorial's spotlight). Each time the painter asks for its material it gets a fresh
// copy of the ordinary image material set to compare the stencil not-equal; the image owns
// that copy until the next request, so the previous one is released and none outlives it.

#include <memory>

#include "host/ui/Image.h"

namespace kw {

class CustomMask : public Image {
public:
    // A new copy of the ordinary material with "_StencilComp" = 6 (not equal).
    const Material& GetMaterialForRendering() override;

    static void Reflect(TypeBuilder& t);

private:
    std::unique_ptr<Material> forRendering_;
};

}  // namespace kw

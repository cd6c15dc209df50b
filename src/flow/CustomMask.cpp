/*
 * Gives the painter its own altered copy of the base image's material, so the stencil change stays
 * off the original.
 */
#include "flow/CustomMask.h"

namespace kw {

const Material& CustomMask::GetMaterialForRendering() {
    auto copy = std::make_unique<Material>(Image::GetMaterialForRendering());
    copy->SetInt(Material::kStencilComp, Material::kStencilNotEqual);
    forRendering_ = std::move(copy);
    return *forRendering_;
}

void CustomMask::Reflect(TypeBuilder& t) {
    Image::Reflect(t);
}

KW_COMPONENT(CustomMask)

}  // namespace kw

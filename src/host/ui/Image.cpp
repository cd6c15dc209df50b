/*
 * Keeps a fill amount within 0..1 and rejects fill settings whose origin does not suit their
 * direction. The amount is clamped on both writing and reading.
 */
#include "host/ui/Image.h"

namespace kw {
namespace {

// Gives 0 for -0.2 and 1 for 1.5. Testing v <= 0 instead would let NaN through to the last line,
// which would return 1.
float Clamp01(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return v < 1 ? v : 1;
}

}  // namespace

float Image::FillAmount() const {
    // Scene files and the sim's set write the field directly, so the clamp is on reading.
    return Clamp01(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

const Material& Image::GetMaterialForRendering() {
    return material;
}

std::optional<ContentProblem> Image::CheckContent() const {
    const bool sideways = fillOrigin == FillOrigin::Left || fillOrigin == FillOrigin::Right;
    if (fillMethod == FillMethod::Horizontal && !sideways) {
        return ContentProblem{"fillOrigin", "a horizontal fill starts Left or Right"};
    }
    // The origin defaults to Left, so a vertical fill has to set it explicitly.
    if (fillMethod == FillMethod::Vertical && sideways) {
        return ContentProblem{"fillOrigin", "a vertical fill starts Bottom or Top"};
    }
    return std::nullopt;
}

void Image::Reflect(TypeBuilder& t) {
    Widget::Reflect(t);
    t.Field("sprite", &Image::sprite);
    t.Field("color", &Image::color);
    t.Field("fillAmount", &Image::fillAmount_);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("preserveAspect", &Image::preserveAspect);
}

KW_COMPONENT(Image)

}  // namespace kw

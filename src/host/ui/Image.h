#pragma once
// A sprite drawn over the widget's rectangle, tinted by a colour. A filled image shows only
// a part of its sprite (a health bar, a cooldown sweep): fillAmount of it, growing from
// fillOrigin: Left or Right for a horizontal fill, Bottom or Top for a vertical one, and for
// a radial fill the side where the sweep starts.

#include <optional>
#include <string>

#include "host/media/Material.h"
#include "host/ui/Widget.h"

namespace kw {

enum class FillMethod { None, Horizontal, Vertical, Radial };
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Widget {
public:
    // The sprite's name, as the renderer looks it up; empty: a plain rectangle.
    std::string sprite;
    Color color;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    // Draw the sprite at its own aspect ratio inside the rectangle.
    bool preserveAspect = false;
    // The material an ordinary image draws with.
    Material material;

    // The part shown when filled, 0..1: whatever was written, it reads clamped.
    float FillAmount() const;
    void SetFillAmount(float amount);

    // What the painter draws the image with: its own material, unless a derived image draws
    // differently. The reference holds until the next request or the image's end.
    virtual const Material& GetMaterialForRendering();

    // A horizontal fill must start Left or Right, a vertical one Bottom or Top.
    std::optional<ContentProblem> CheckContent() const override;

    static void Reflect(TypeBuilder& t);

private:
    float fillAmount_ = 1;
};

}  // namespace kw

KW_ENUM_NAMES(kw::FillMethod, "None", "Horizontal", "Vertical", "Radial")
KW_ENUM_NAMES(kw::FillOrigin, "Left", "Right", "Bottom", "Top")

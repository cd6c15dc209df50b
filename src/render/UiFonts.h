#pragma once
// The widget text's fonts in ImGui's atlas: the regular and bold faces baked at the sizes
// content/ui.json names, and their measures for text layout. Only the sizes the window needs
// are baked (rasterising the glyphs is most of the first frame's cost, the large sizes most
// of that); a window grown past them bakes the atlas again. Needs the painter's ImGui context
// to be current.

#include <imgui.h>

#include <string_view>
#include <vector>

#include "render/FontMetrics.h"
#include "render/WidgetLooks.h"

namespace kw {

class UiFonts : public FontMetrics {
public:
    // Takes the font files and sizes from the looks, and the symbols their sprites draw.
    explicit UiFonts(const WidgetLooks& looks);

    // Whether the atlas lacks the sizes that show text `pixels` tall sharp (and can have
    // them): nothing is baked yet, or the window has grown.
    bool NeedsAtlas(float pixels) const;
    // True when the atlas has been baked before (and its texture uploaded with it).
    bool Baked() const { return atlasUpTo_ > 0; }
    // (Re)builds the atlas with every size up to the first one that reaches `pixels`.
    void BuildAtlas(float pixels);
    // How many pixels a canvas unit, and an ImGui unit, are this frame.
    void SetScale(float canvasScale, float framebufferScale);

    // The font of a face number.
    const ImFont* Font(int face) const;
    // The face of the smallest baked size at least as large as the text shows on screen.
    int Face(float canvasSize, bool bold) const override;
    // Canvas units to ImGui units, the layout units.
    float Size(float canvasSize) const override;
    float Width(int face, float size, std::string_view text) const override;
    float Ascent(int face, float size) const override;
    float Descent(int face, float size) const override;

private:
    FontLook look_;
    ImVector<ImWchar> glyphRanges_;  // must outlive the atlas build
    ImVector<ImWchar> wideGlyphRanges_;
    // Faces by number: the regular ones by size, smallest first, then the bold ones.
    std::vector<ImFont*> faces_;
    int regularCount_ = 0;
    // The largest pixel size the atlas holds (0: not built).
    float atlasUpTo_ = 0;
    float canvasScale_ = 1;
    float framebufferScale_ = 1;
};

}  // namespace kw

#include "render/SaveNotice.h"

#include <imgui.h>

#include "render/OverlayFrame.h"

namespace kw {
namespace {

// In canvas units: a pill at the top edge, between the money counter and the pause
// button and above the level number, so that no HUD control is covered.
constexpr float kStripHeight = 50.f;
constexpr float kStripInset = 200.f;  // from the left and right canvas edges
constexpr float kTextSize = 32.f;

}  // namespace

void SaveNotice::Draw(bool show, const Viewport& vp) {
    ImVec2 fb;
    if (!show || !BeginOverlayFrame(fb)) return;
    const float top = static_cast<float>(vp.windowHeight - (vp.y + vp.height));
    const float inset = kStripInset * vp.scale;
    const ImVec2 min{(static_cast<float>(vp.x) + inset) / fb.x, top / fb.y};
    const ImVec2 max{(static_cast<float>(vp.x + vp.width) - inset) / fb.x,
                     (top + kStripHeight * vp.scale) / fb.y};
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const float rounding = kStripHeight * 0.5f * vp.scale / fb.y;
    draw->AddRectFilled(min, max, IM_COL32(150, 20, 20, 230), rounding,
                        ImDrawFlags_RoundCornersBottom);
    const float size = kTextSize * vp.scale / fb.y;
    ImFont* font = ImGui::GetFont();
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, kText);
    const ImVec2 at{(min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f};
    draw->AddText(font, size, at, IM_COL32(255, 255, 255, 255), kText);
    EndOverlayFrame();
}

}  // namespace kw

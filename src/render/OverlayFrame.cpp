/*
 * Brackets an extra ImGui frame on the existing SDL and OpenGL back ends; EndOverlayFrame may
 * follow only a begin that returned true.
 */
#include "render/OverlayFrame.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

namespace kw {

bool BeginOverlayFrame(ImVec2& framebufferScale) {
    if (!ImGui::GetCurrentContext()) return false;
    ImGuiIO& io = ImGui::GetIO();
    if (!io.BackendPlatformUserData || !io.BackendRendererUserData || !io.Fonts->IsBuilt()) {
        return false;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    framebufferScale = io.DisplayFramebufferScale;
    // Callers divide pixel positions by this scale, so zero or less becomes 1.
    if (framebufferScale.x <= 0 || framebufferScale.y <= 0) framebufferScale = {1, 1};
    return true;
}

void EndOverlayFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace kw

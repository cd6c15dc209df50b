/*
 * Passes mouse presses to the local ad network and draws what the network has to show. Handle
 * converts a press to canvas units and lets the network accept or refuse it; once accepted, held_
 * makes the following motion and the release count as handled too. Draw reads the network's state
 * and shows one thing at a time: an advert first, else the consent dialog, else the banner strip.
 */
#include "render/AdCard.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "render/OverlayFrame.h"

namespace kw {
namespace {

constexpr float kTitleSize = 96.f;
constexpr float kTextSize = 56.f;
constexpr float kBannerTextSize = 48.f;

// Canvas units (origin bottom left) to ImGui's window points (origin top left).
struct ToScreen {
    // Held by reference, so a ToScreen must not outlive the viewport it was made from.
    const Viewport& vp;
    ImVec2 fb;
    ImVec2 operator()(float cx, float cy) const {
        const float px = static_cast<float>(vp.x) + cx * vp.scale;
        // The viewport is measured in pixels from the bottom, so y is flipped first and then
        // divided down to window points. With windowHeight 960, vp.y 0, scale 0.5 and fb.y 2, a cy
        // of 1160 gives 960 - 580 = 380 pixels, which is 190 points from the top.
        const float py =
            static_cast<float>(vp.windowHeight) - (static_cast<float>(vp.y) + cy * vp.scale);
        return {px / fb.x, py / fb.y};
    }
};

void Text(ImDrawList* draw, const ToScreen& at, float size, float cx, float cy, ImU32 colour,
          const std::string& text) {
    ImFont* font = ImGui::GetFont();
    const float px = size * at.vp.scale / at.fb.y;
    // The huge maximum width and the wrap width of 0 keep the measured text from being cut or
    // wrapped.
    const ImVec2 extent = font->CalcTextSizeA(px, 1e9f, 0, text.c_str());
    const ImVec2 centre = at(cx, cy);
    // AddText wants the top left corner, so half the extent is taken off to centre the text on
    // (cx, cy).
    draw->AddText(font, px, {centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f}, colour,
                  text.c_str());
}

}  // namespace

bool AdCard::Handle(const SDL_Event& e, const Viewport& vp, float pointScale, LocalAdNetwork& ads) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // SDL also makes mouse events out of touches, marked with SDL_TOUCH_MOUSEID; those are
            // left out here and in the cases below.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 at = vp.WindowToCanvas(static_cast<float>(e.button.x) * pointScale,
                                              static_cast<float>(e.button.y) * pointScale);
            // Beside the canvas a press is offered to the network only while an advert is up; with
            // just a banner or the consent dialog it is left to the caller.
            if (!Viewport::OnCanvas(at) && !ads.Shown()) break;
            if (!ads.TakeTap(at)) break;
            held_ = true;
            return true;
        }
        case SDL_MOUSEMOTION:
            return held_ && e.motion.which != SDL_TOUCH_MOUSEID;
        case SDL_MOUSEBUTTONUP:
            if (!held_ || e.button.which == SDL_TOUCH_MOUSEID ||
                e.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            // The release is claimed without asking what the network shows now: the press may have
            // closed the advert, and the game would otherwise get an Up whose Down it never saw.
            held_ = false;
            return true;
        default:
            break;
    }
    return false;
}

void AdCard::Draw(const LocalAdNetwork& ads, const Viewport& vp) {
    const auto& shown = ads.Shown();
    const auto strip = ads.BannerStrip();
    const bool consent = ads.ConsentDialogOpen();
    ImVec2 fb;
    // The overlay frame is begun only when there is something to draw, and a failed begin returns
    // without an end. Past this point the code must reach EndOverlayFrame, so add no early return
    // below.
    if ((!shown && !strip && !consent) || !BeginOverlayFrame(fb)) return;
    const ToScreen at{vp, fb};
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const ImU32 white = IM_COL32(255, 255, 255, 255);

    if (strip && !shown && !consent) {
        // *strip is the banner's top edge in canvas units. As y is flipped, the canvas top left
        // becomes the minimum corner on screen.
        const ImVec2 min = at(0, *strip), max = at(Viewport::kCanvasWidth, 0);
        draw->AddRectFilled(min, max, IM_COL32(30, 60, 140, 255));
        draw->AddRect(min, max, IM_COL32(200, 210, 255, 255), 0, 0, 4.f * vp.scale / fb.y);
        Text(draw, at, kBannerTextSize, Viewport::kCanvasWidth * 0.5f, *strip * 0.5f, white,
             "Advert - local network");
    }
    if (consent && !shown) {
        auto box = [&](const LocalAdNetwork::Box& b, ImU32 colour) {
            draw->AddRectFilled(at(b.left, b.bottom + b.height), at(b.left + b.width, b.bottom),
                                colour, 20.f * vp.scale / fb.y);
        };
        // Dims the whole canvas with black at 150/255, about 59 percent. It has to come before the
        // panel, and the panel before its text and buttons, since later shapes cover earlier ones.
        draw->AddRectFilled(at(0, Viewport::kCanvasHeight), at(Viewport::kCanvasWidth, 0),
                            IM_COL32(0, 0, 0, 150));
        const auto& panel = LocalAdNetwork::kConsentPanel;
        const auto& accept = LocalAdNetwork::kConsentAccept;
        const auto& decline = LocalAdNetwork::kConsentDecline;
        box(panel, IM_COL32(245, 245, 250, 255));
        const ImU32 ink = IM_COL32(30, 30, 40, 255);
        Text(draw, at, kTextSize, 540, panel.bottom + panel.height - 80, ink,
             "Your data, your choice");
        Text(draw, at, kBannerTextSize * 0.75f, 540, panel.bottom + panel.height - 170, ink,
             "May the ad network use your data");
        Text(draw, at, kBannerTextSize * 0.75f, 540, panel.bottom + panel.height - 220, ink,
             "to show adverts that suit you?");
        box(accept, IM_COL32(40, 150, 70, 255));
        box(decline, IM_COL32(120, 120, 130, 255));
        Text(draw, at, kBannerTextSize, accept.left + accept.width * 0.5f,
             accept.bottom + accept.height * 0.5f, white, "Yes");
        Text(draw, at, kBannerTextSize, decline.left + decline.width * 0.5f,
             decline.bottom + decline.height * 0.5f, white, "No");
    }
    if (shown) {
        // Fully opaque, so nothing of the game shows behind the advert.
        draw->AddRectFilled(at(0, Viewport::kCanvasHeight), at(Viewport::kCanvasWidth, 0),
                            IM_COL32(18, 18, 28, 255));
        const bool rewarded =
            shown->unit == AdUnit::AutoRewarded || shown->unit == AdUnit::Rewarded;
        Text(draw, at, kTitleSize, 540, 1160, white, kTitle);
        Text(draw, at, kTextSize, 540, 1040, IM_COL32(190, 190, 210, 255),
             rewarded ? "Rewarded video" : "Interstitial");
        // Rounded up, so the count reads 1 until the time is nearly gone. The small offset absorbs
        // rounding error: 5.0000001 shows 5 instead of 6.
        const int seconds = static_cast<int>(std::ceil(shown->remaining - 1e-6));
        std::string countdown;
        // Once a reward has been given, this text replaces the countdown, even if time remains.
        if (rewarded && shown->rewards > 0) {
            countdown = "Reward granted";
        } else {
            countdown = std::string(rewarded ? "Reward in " : "Closes in ") +
                        std::to_string(seconds) + " s";
        }
        Text(draw, at, kTextSize, 540, 860, IM_COL32(255, 215, 80, 255), countdown);
        // The close button, where the network hit-tests it.
        const float l = LocalAdNetwork::kCloseLeft, b = LocalAdNetwork::kCloseBottom;
        const float s = LocalAdNetwork::kCloseSize;
        draw->AddRectFilled(at(l, b + s), at(l + s, b), IM_COL32(70, 70, 90, 255),
                            16.f * vp.scale / fb.y);
        Text(draw, at, kTitleSize * 0.8f, l + s * 0.5f, b + s * 0.5f, white, kCloseText);
    }
    EndOverlayFrame();
}

}  // namespace kw

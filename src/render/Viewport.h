// Where the 1080x1920 canvas sits inside the window: the largest portrait rectangle of the
// canvas's shape that fits, centred, with bars on the spare sides (letterbox).
#pragma once

#include <algorithm>

#include "host/core/Math.h"

namespace kw {

struct Viewport {
    static constexpr float kCanvasWidth = 1080.f;
    static constexpr float kCanvasHeight = 1920.f;

    int x = 0;                // left edge in window pixels
    int y = 0;                // bottom edge in window pixels (GL origin bottom-left)
    int width = 1080;         // canvas width in window pixels
    int height = 1920;        // canvas height in window pixels
    float scale = 1.f;        // window pixels per canvas unit
    int windowWidth = 1080;   // the whole window's drawable width in pixels
    int windowHeight = 1920;  // the whole window's drawable height in pixels

    // The letterboxed canvas for a window of windowW x windowH pixels.
    static Viewport Fit(int windowW, int windowH) {
        Viewport vp;
        windowW = std::max(windowW, 1);
        windowH = std::max(windowH, 1);
        vp.scale = std::min(windowW / kCanvasWidth, windowH / kCanvasHeight);
        vp.width = std::max(1, static_cast<int>(kCanvasWidth * vp.scale + 0.5f));
        vp.height = std::max(1, static_cast<int>(kCanvasHeight * vp.scale + 0.5f));
        vp.x = (windowW - vp.width) / 2;
        vp.y = (windowH - vp.height) / 2;
        vp.windowWidth = windowW;
        vp.windowHeight = windowH;
        return vp;
    }

    // A window pixel (SDL: origin top-left, y down) as a canvas point (origin bottom-left, y
    // up). Points in the bars land outside 0..1080 x 0..1920.
    Vec2 WindowToCanvas(float px, float py) const {
        float glY = static_cast<float>(windowHeight) - py;
        return Vec2{(px - x) / scale, (glY - y) / scale};
    }

    // A canvas point as a window pixel with GL's bottom-left origin.
    Vec2 CanvasToPixel(Vec2 canvas) const {
        return Vec2{x + canvas.x * scale, y + canvas.y * scale};
    }

    // Whether a canvas point lies on the canvas rather than in a bar.
    static bool OnCanvas(Vec2 canvas) {
        return canvas.x >= 0 && canvas.y >= 0 && canvas.x <= kCanvasWidth &&
               canvas.y <= kCanvasHeight;
    }
};

}  // namespace kw

#include "flow/FPS.h"

#include <cmath>

#include "host/core/Time.h"
#include "host/ui/Label.h"

namespace kw {

std::string FPS::FormatF2(double value) {
    // By hand rather than printf, which follows the process locale's decimal point.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return "0.00";
    const long long cents = std::llround(std::fabs(value) * 100.0);
    std::string text = value < 0 && cents > 0 ? "-" : "";
    text += std::to_string(cents / 100);
    const long long rest = cents % 100;
    text += rest < 10 ? ".0" : ".";
    text += std::to_string(rest);
    return text;
}

void FPS::Start() {
    lastInterval = Time::RealtimeSinceStartup();
    frames = 0;
}

void FPS::Update() {
    if (Label* label = _FPSText.Get()) label->text = FormatF2(fps);
    ++frames;
    const double now = Time::RealtimeSinceStartup();
    if (lastInterval + updateInterval < now) {
        // A designer's interval of 0 or less can end a measurement that took no time at
        // all; that reads 0 rather than an endless rate.
        const double elapsed = now - lastInterval;
        fps = elapsed > 0 ? static_cast<float>(frames / elapsed) : 0.0f;
        frames = 0;
        lastInterval = now;
    }
}

void FPS::Reflect(TypeBuilder& t) {
    t.Field("_FPSText", &FPS::_FPSText);
    t.Field("updateInterval", &FPS::updateInterval);
    t.Field("frames", &FPS::frames);
    t.Field("fps", &FPS::fps);
}

KW_COMPONENT(FPS)

}  // namespace kw

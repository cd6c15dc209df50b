#pragma once
// The frame-rate meter: counts frames over measurements of `updateInterval` seconds of real
// time and shows the rate of the last finished one with two decimals. Real time ignores the
// time scale, so a paused or sped-up game reads the same.

#include <cstdint>
#include <string>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace kw {

class Label;

class FPS : public Component {
public:
    // Where the rate is shown.
    Ref<Label> _FPSText;
    // Seconds of real time each measurement runs.
    float updateInterval = 0.5f;
    // Real time since start-up at which the current measurement began.
    double lastInterval = 0;
    // Frames counted in the current measurement.
    int32_t frames = 0;
    // The rate of the last finished measurement, frames per second; 0 before the first.
    float fps = 0;

    // Two decimals, rounded half away from zero ("60.00"); not a finite number reads "0.00".
    static std::string FormatF2(double value);

    void Start() override;
    void Update() override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace kw

/*
 * Keeps one process-wide set of clock values. The driver functions write it as a frame opens,
 * enters and leaves its fixed steps, and closes; the getters return it unchanged except for the
 * delta, which depends on the phase.
 */
#include "host/core/Time.h"

namespace kw {
namespace {

constexpr float kFixedStep = 0.02f;

struct Clocks {
    float delta = 0;
    float unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    double realTime = 0;
    float scale = 1;
    uint64_t frame = 0;
    bool inFixed = false;
    bool inFrame = false;
};

Clocks g_clocks;

}  // namespace

float Time::DeltaTime() {
    // Inside a fixed step each call stands for 0.02 s, however long the frame itself was.
    return g_clocks.inFixed ? kFixedStep : g_clocks.delta;
}
float Time::UnscaledDeltaTime() {
    return g_clocks.unscaledDelta;
}
double Time::TimeSinceStart() {
    return g_clocks.time;
}
double Time::UnscaledTime() {
    return g_clocks.unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return g_clocks.realTime;
}
float Time::FixedDeltaTime() {
    return kFixedStep;
}
float Time::TimeScale() {
    return g_clocks.scale;
}
void Time::SetTimeScale(float scale) {
    // The test also fails for NaN, which therefore becomes 0 like a negative scale.
    g_clocks.scale = scale > 0 ? scale : 0;
}
uint64_t Time::FrameCount() {
    return g_clocks.frame;
}
bool Time::InFixedStep() {
    return g_clocks.inFixed;
}
bool Time::InFrame() {
    return g_clocks.inFrame;
}

void Time::Driver::BeginFrame(double unscaledDelta, double realTime) {
    g_clocks.unscaledDelta = static_cast<float>(unscaledDelta);
    // The scale is read once here, so a change made during the frame reaches the delta in the next
    // one.
    g_clocks.delta = static_cast<float>(unscaledDelta * g_clocks.scale);
    g_clocks.time += unscaledDelta * g_clocks.scale;
    g_clocks.unscaledTime += unscaledDelta;
    g_clocks.realTime = realTime;
    g_clocks.inFrame = true;
}

void Time::Driver::SetFixedStep(bool inFixed) {
    g_clocks.inFixed = inFixed;
}
void Time::Driver::EndFrame() {
    ++g_clocks.frame;
    g_clocks.inFrame = false;
}
void Time::Driver::Reset() {
    g_clocks = Clocks{};
}

}  // namespace kw

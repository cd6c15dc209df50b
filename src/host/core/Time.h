#pragma once
// The two clocks of the game. Game time is scaled by the time scale (2 during a speed
// bonus, 0 while paused) and drives every countdown of the battle and the economy;
// unscaled time keeps running for the script, real-time waits and the screens. The frame
// loop advances both; everybody else only reads them.

#include <cstdint>

namespace kw {

class Time {
public:
    // Seconds of game time in this frame (the fixed step inside FixedUpdate).
    static float DeltaTime();
    // Seconds of unscaled time in this frame.
    static float UnscaledDeltaTime();
    // Game time since start-up, in seconds.
    static double TimeSinceStart();
    // Unscaled time since start-up, in seconds.
    static double UnscaledTime();
    // Real time since start-up: the wall clock in the window, unscaled sim time headless.
    static double RealtimeSinceStartup();
    // The fixed step (1/50 s).
    static float FixedDeltaTime();
    static float TimeScale();
    // Sets the global time scale; negative values count as 0.
    static void SetTimeScale(float scale);
    // Frames completed since start-up.
    static uint64_t FrameCount();
    // True while a frame runs (between the frame loop's begin and end of a frame).
    static bool InFrame();
    // True while the fixed-step phase runs.
    static bool InFixedStep();

    // Driven by the frame loop.
    struct Driver {
        static void BeginFrame(double unscaledDelta, double realTime);
        static void SetFixedStep(bool inFixed);
        static void EndFrame();
        static void Reset();  // everything back to start-up (world creation)
    };
};

}  // namespace kw

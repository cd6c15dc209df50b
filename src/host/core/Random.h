#pragma once
// The game's random numbers: one process-wide PCG32 generator whose every draw is plain
// integer arithmetic, so a seed gives the same numbers on every platform and standard
// library (std::*_distribution differ between libraries and are not used).
// Not thread-safe: game code draws from the main thread.

#include <cstdint>

namespace kw {

class Random {
public:
    // The whole generator, so a run can be saved and resumed on the same sequence.
    struct State {
        uint64_t state = 0;
        uint64_t inc = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    // Restarts the sequence (the --seed option). Until called, the generator is as if Seed(0).
    static void Seed(uint64_t seed);
    // Integer in [a, b); returns a when b <= a (and then draws nothing).
    static int Range(int a, int b);
    // Float in [a, b], both ends reachable; a and b may be given in either order.
    static float Range(float a, float b);
    // Float in [0, 1], both ends reachable, in steps of 1 / (2^24 - 1).
    static float Value();
    // The raw 32-bit PCG32 output, for callers that need bits rather than a range.
    static uint32_t Bits();

    // Snapshot of the generator; SetState(GetState()) continues the same sequence.
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace kw

#include "host/core/Random.h"

#include <algorithm>

namespace kw {
namespace {

// PCG32 (XSH-RR, 64-bit state). Stream 54 is the one pcg32's reference demo uses, so
// Seed(42) reproduces its published output, which the tests check.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kStream = 54;

constexpr Random::State MakeState(uint64_t seed) {
    Random::State s;
    s.state = 0;
    s.inc = (kStream << 1u) | 1u;
    s.state = s.state * kMultiplier + s.inc;
    s.state += seed;
    s.state = s.state * kMultiplier + s.inc;
    return s;
}

// Constant-initialised, so static initialisers elsewhere can already draw from it.
constinit Random::State g_state = MakeState(0);

uint32_t Next() {
    uint64_t old = g_state.state;
    g_state.state = old * kMultiplier + g_state.inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Unbiased draw in [0, bound) by rejecting the low values that would make `r % bound`
// favour small results (pcg32_boundedrand).
uint32_t Below(uint32_t bound) {
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t r = Next();
        if (r >= threshold) return r % bound;
    }
}

// 24 bits, the float mantissa width, scaled so that both 0 and 1 come out exactly.
float UnitFromBits(uint32_t bits) {
    return static_cast<float>(bits >> 8u) / 16777215.0f;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    g_state = MakeState(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // The span of two ints always fits in 32 unsigned bits.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + Below(span));
}

float Random::Range(float a, float b) {
    double unit = UnitFromBits(Next());
    // In double so that a span like -FLT_MAX..FLT_MAX does not overflow. Separate
    // statements keep compilers from fusing into an FMA on some targets and not others.
    double span = static_cast<double>(b) - static_cast<double>(a);
    double offset = span * unit;
    double value = static_cast<double>(a) + offset;
    auto result = static_cast<float>(value);
    // Rounding to float can step just past an end; the ends are the promise.
    float lo = std::min(a, b);
    float hi = std::max(a, b);
    return std::clamp(result, lo, hi);
}

float Random::Value() {
    return UnitFromBits(Next());
}

uint32_t Random::Bits() {
    return Next();
}

Random::State Random::GetState() {
    return g_state;
}

void Random::SetState(const State& state) {
    g_state = state;
    g_state.inc |= 1u;  // PCG needs an odd increment; a saved state always has one
}

}  // namespace kw

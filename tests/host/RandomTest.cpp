/*
 * Checks the random generator from its raw bits up to its ranges: exact output for given seeds,
 * bounds at the extremes of int and float, and evenness over many draws. The generator is one
 * static state shared by the tests, so each of them seeds it before drawing and none depends on
 * what ran before. With fixed seeds even the statistical tests give the same result on each run,
 * so a failure means that the arithmetic changed, not that the draws were unlucky.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <vector>

#include "host/core/Random.h"

namespace kw {
namespace {

TEST(RandomTest, Seed42MatchesThePcg32ReferenceOutput) {
    Random::Seed(42);
    const std::array<uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                              0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t e : expected) EXPECT_EQ(Random::Bits(), e);
}

// Pinned values: a change here means saved seeds replay differently, on every platform.
TEST(RandomTest, RangesArePinnedForASeed) {
    // Ints and floats come from one stream, so the order of the two loops is part of what is
    // pinned.
    Random::Seed(7);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 100));
    std::vector<float> floats;
    for (int i = 0; i < 4; ++i) floats.push_back(Random::Range(-5.0f, 5.0f));
    EXPECT_EQ(ints, (std::vector<int>{3, 28, 33, 30, 80, 99, 6, 13}));
    // Exact comparison is meant: nine significant digits are enough to name one float.
    EXPECT_EQ(floats, (std::vector<float>{0.498591661f, 1.56620741f, -4.29684353f, -4.57970715f}));
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<int> out;
        for (int i = 0; i < 32; ++i) out.push_back(Random::Range(0, 1000));
        return out;
    };
    EXPECT_EQ(draw(123), draw(123));
    EXPECT_NE(draw(123), draw(124));
    // 0 and 2^40 have the same low 32 bits, so a seed cut to 32 bits would give equal sequences
    // here.
    EXPECT_NE(draw(0), draw(1ULL << 40));  // high seed bits matter too
}

TEST(RandomTest, StateRestoreReplaysTheSequence) {
    Random::Seed(99);
    // Moves the state on, so that what is saved differs from what seeding alone gives.
    Random::Range(0, 10);
    Random::State saved = Random::GetState();
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Value());
    Random::Seed(5);  // wander off
    Random::SetState(saved);
    EXPECT_EQ(Random::GetState(), saved);
    std::vector<float> again;
    for (int i = 0; i < 10; ++i) again.push_back(Random::Value());
    EXPECT_EQ(first, again);
}

TEST(RandomTest, IntRangeBounds) {
    struct Case {
        int a, b;
    };
    // Covers empty and reversed ranges, which give the first bound, and spans too wide for an int:
    // INT_MIN to INT_MAX is 2^32 - 1.
    const Case cases[] = {{0, 1},
                          {5, 5},
                          {5, 4},
                          {-10, -3},
                          {-3, 3},
                          {0, 2},
                          {INT_MIN, INT_MAX},
                          {INT_MIN, INT_MIN + 2},
                          {INT_MAX - 1, INT_MAX},
                          {0, INT_MAX},
                          {INT_MIN, 0}};
    Random::Seed(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
        bool sawLow = false;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.a, c.b);
            if (c.b <= c.a) {
                ASSERT_EQ(v, c.a);
            } else {
                ASSERT_GE(v, c.a);
                ASSERT_LT(v, c.b);
            }
            sawLow |= v == c.a;
        }
        // The low bound is sure to turn up in 2000 draws just for tiny spans, so wide ones are not
        // asked for it. The subtraction is done in 64 bits because it would overflow an int.
        if (static_cast<int64_t>(c.b) - c.a <= 3) {
            EXPECT_TRUE(sawLow);
        }
    }
}

// An empty range must leave the state alone, or it would shift the draws that come after it.
TEST(RandomTest, EmptyIntRangeDrawsNothing) {
    Random::Seed(3);
    Random::State before = Random::GetState();
    Random::Range(4, 4);
    Random::Range(9, 2);
    EXPECT_EQ(Random::GetState(), before);
}

TEST(RandomTest, FloatRangeBoundsBothEndsIncluded) {
    struct Case {
        float a, b;
    };
    // Among these, 3 to -3 is reversed, the width of -FLT_MAX to FLT_MAX overflows a float, and
    // near 1e8 floats lie 8 apart, so rounding could easily step past the upper bound.
    const Case cases[] = {{0.0f, 1.0f},        {2.5f, 2.5f},        {3.0f, -3.0f},
                          {-7.0f, -6.5f},      {-FLT_MAX, FLT_MAX}, {1e-30f, 2e-30f},
                          {1e8f, 1e8f + 64.0f}};
    Random::Seed(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(RandomTest, ValueReachesBothEnds) {
    // Draw until the smallest and the largest 24-bit step both came up (deterministic for
    // the seed; about 2^25 draws).
    Random::Seed(11);
    float lo = 1.0f, hi = 0.0f;
    // The cap is four times the expected number of draws, so a generator that misses an end fails
    // instead of looping for ever.
    for (int i = 0; i < (1 << 27); ++i) {
        float v = Random::Value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        if (lo == 0.0f && hi == 1.0f) break;
    }
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 1.0f);
}

TEST(RandomTest, RoughlyUniform) {
    Random::Seed(2024);
    constexpr int kBuckets = 10, kDraws = 200000;
    std::array<int, kBuckets> ints{}, floats{};
    for (int i = 0; i < kDraws; ++i) {
        ++ints[Random::Range(0, kBuckets)];
        float v = Random::Range(0.0f, 1.0f);
        // Value 1.0 is a possible draw and would index bucket 10, one past the end, so it is
        // counted in bucket 9.
        ++floats[std::min(kBuckets - 1, static_cast<int>(v * kBuckets))];
    }
    // Expected 20000 per bucket, standard deviation about 134: 5% is over 7 sigma.
    for (int b = 0; b < kBuckets; ++b) {
        EXPECT_NEAR(ints[b], kDraws / kBuckets, kDraws / kBuckets / 20) << "int bucket " << b;
        EXPECT_NEAR(floats[b], kDraws / kBuckets, kDraws / kBuckets / 20) << "float bucket " << b;
    }
    // A span of 3 * 2^30: a plain `bits % span` would put half the draws in the lowest
    // third, an unbiased draw a third.
    Random::Seed(5);
    int lowThird = 0;
    // The range starts at -2^31, so its lowest third ends at -2^30. A fair draw puts about 20000
    // of 60000 there, a plain remainder about 30000, far outside the tolerance of 1000.
    for (int i = 0; i < 60000; ++i) lowThird += Random::Range(INT_MIN, 1 << 30) < -(1 << 30);
    EXPECT_NEAR(lowThird, 20000, 1000);
}

}  // namespace
}  // namespace kw

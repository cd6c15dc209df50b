/*
 * Sorts each sample into a logarithmic bucket that keeps a count and a sum, then answers
 * percentiles by walking the buckets in order.
 */
#include "host/platform/TimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace kw {
namespace {

constexpr int kPerDoubling = 128;
constexpr int kDoublings = 27;  // 1 µs × 2^27 ≈ 134 s; longer samples share the top bucket
constexpr double kLowestMs = 1e-3;
constexpr int kBuckets = 1 + kPerDoubling * kDoublings;

}  // namespace

TimeHistogram::TimeHistogram() : counts_(kBuckets, 0), sums_(kBuckets, 0) {}

int TimeHistogram::Bucket(double ms) {
    // Negated so that NaN also lands in bucket 0.
    if (!(ms >= kLowestMs)) return 0;
    const double at = std::floor(std::log2(ms / kLowestMs) * kPerDoubling);
    // Compared before the cast, since an infinite or huge value would not fit an int. 0.002 ms is
    // one doubling up: 128, so bucket 129.
    if (at >= kBuckets - 2) return kBuckets - 1;
    return 1 + static_cast<int>(at);
}

void TimeHistogram::Add(double ms) {
    if (!(ms > 0)) ms = 0;
    const auto b = static_cast<size_t>(Bucket(ms));
    ++counts_[b];
    sums_[b] += ms;
    ++count_;
    sum_ += ms;
    max_ = std::max(max_, ms);
}

double TimeHistogram::Mean() const {
    return count_ ? sum_ / static_cast<double>(count_) : 0;
}

double TimeHistogram::Percentile(double q) const {
    if (count_ == 0) return 0;
    q = std::clamp(q, 0.0, 1.0);
    // Zero-based rank: four samples at q = 0.5 give 2, the third smallest.
    const auto rank = static_cast<uint64_t>(q * static_cast<double>(count_ - 1) + 0.5);
    uint64_t seen = 0;
    for (size_t b = 0; b < counts_.size(); ++b) {
        seen += counts_[b];
        // seen passes rank only in a non-empty bucket, so the division is never by zero.
        if (seen > rank) return std::min(max_, sums_[b] / static_cast<double>(counts_[b]));
    }
    return max_;
}

}  // namespace kw

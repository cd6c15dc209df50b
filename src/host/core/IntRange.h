#pragma once
// Whole numbers kept inside the int range: prices, health, damage and counters are worked
// out in 64 bits (or as a real product) and saturate instead of wrapping.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kw {

// `value` clamped to the int range.
inline int32_t SaturateToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// `value` truncated toward zero and clamped to the int range; NaN reads 0.
inline int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(t);
}

}  // namespace kw

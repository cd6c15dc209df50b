/*
 * Formats a run's frame times as one line of key=value pairs, and finds the age of the process by
 * setting its start tick from /proc against the boot clock.
 */
#include "render/FrameStats.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace kw {

std::string FrameStats::Line(double rssMb, uint64_t failedHooks) const {
    char line[256];
    // Anything past 255 characters is cut off, not overrun.
    std::snprintf(line, sizeof line,
                  "frame_ms mean=%.3f p50=%.3f p99=%.3f max=%.3f frames=%llu first_frame_ms=%.1f "
                  "rss_mb=%.1f failed_hooks=%llu",
                  frames_.Mean(), Percentile(0.5), Percentile(0.99), frames_.Max(),
                  static_cast<unsigned long long>(frames_.count()), firstFrameMs_, rssMb,
                  static_cast<unsigned long long>(failedHooks));
    return line;
}

double FrameStats::ProcessAgeMs() {
    // Field 22 of /proc/self/stat is the start in clock ticks since boot; the name in field
    // 2 may hold blanks, so count from its closing parenthesis.
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last parenthesis, because the name may itself contain one.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    // Skipping ") " makes the first word read field 3, hence the loop's start.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) startTicks = std::stoull(field);
    }
    timespec now{};
    // Start ticks include time spent suspended, and so does this clock.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double nowMs = static_cast<double>(now.tv_sec) * 1000 + now.tv_nsec / 1e6;
    // At 100 ticks a second, start tick 12345 is 123450 ms; a clock at 123500 ms gives 50.
    return std::max(0.0, nowMs - static_cast<double>(startTicks) / ticks * 1000);
}

}  // namespace kw

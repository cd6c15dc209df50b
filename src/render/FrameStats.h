#pragma once
// Frame times of a window run and the one line `--stats` prints at its end:
//     frame_ms mean=… p50=… p99=… max=… frames=… first_frame_ms=… rss_mb=… failed_hooks=…
// The times are kept in a histogram, so a window left open for days holds no more than one
// open for a minute.

#include <cstdint>
#include <string>

#include "host/platform/TimeHistogram.h"

namespace kw {

class FrameStats {
public:
    // One frame's work in milliseconds (the wait for the display left out).
    void Add(double ms) { frames_.Add(ms); }
    // Milliseconds from the process start to the first frame on screen.
    void SetFirstFrame(double ms) { firstFrameMs_ = ms; }
    uint64_t count() const { return frames_.count(); }
    // The nearest-rank percentile q (0..1) of the frame times; 0 without frames.
    double Percentile(double q) const { return frames_.Percentile(q); }
    // The `--stats` line, with the memory in use and the hooks that failed during the run.
    std::string Line(double rssMb, uint64_t failedHooks) const;
    // Milliseconds since this process started (the kernel's start time of the process).
    static double ProcessAgeMs();

private:
    TimeHistogram frames_;
    double firstFrameMs_ = 0;
};

}  // namespace kw

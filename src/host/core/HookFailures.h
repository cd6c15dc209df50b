#pragma once
// Hooks, routine resumptions and delayed calls that threw. The frame loop catches such a
// failure so that only that call is lost, which also makes it easy to miss: every catch
// site reports through here, so each failure is one `[error]` log line and one count, and
// `--stats` shows how many a run had.

#include <cstdint>
#include <string_view>

namespace kw {

class HookFailures {
public:
    // Logs `message` as an error and counts one failure.
    static void Report(std::string_view message);
    // Failures reported since the process started (relaunches included).
    static uint64_t Count();
};

}  // namespace kw

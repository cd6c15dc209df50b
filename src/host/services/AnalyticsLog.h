#pragma once
// The local analytics services' file: every event is one JSON object on one line of
// analytics.jsonl in the data dir, e.g.
//   {"t":12.5,"frame":750,"service":"app","event":"login","params":{},"user":"3f…"}
// t is unscaled seconds since start-up and frame the frames completed, both read on the
// main thread, where the services are called. A line is built whole and handed to the OS in
// one write, so a killed process leaves every earlier line whole. Lines of earlier runs stay:
// the file is appended to.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kw {

// One named value of an event, in the order the event lists them.
using AnalyticsValue = std::variant<std::string, double, int64_t>;
struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};

class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    AnalyticsLog() = default;
    ~AnalyticsLog();
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // Lines go to dataDir/analytics.jsonl from now on; the file is made (or opened for
    // appending) at the first line, so a run that sends nothing leaves no file.
    void Open(const std::filesystem::path& dataDir);
    void Close();
    // Writes one line; `user` is left out when empty. Without a file the line is only
    // counted.
    void Write(std::string_view service, std::string_view event,
               const std::vector<AnalyticsParam>& params, std::string_view user);
    // Lines written since construction (counted even without a file).
    size_t Lines() const;

private:
    mutable std::mutex mutex_;
    std::filesystem::path path_;
    int fd_ = -1;
    bool warned_ = false;  // a failure to open or write was logged
    size_t lines_ = 0;
};

}  // namespace kw

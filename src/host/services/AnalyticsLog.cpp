/*
 * Turns each event into one line of JSON and appends it to a file that the first line opens. Open
 * only stores the path, so Write does the opening, and Close forgets the path, after which lines
 * are counted but not kept. The text is built before the mutex is taken; the lock covers the
 * counter, the descriptor and the write, so lines from two threads cannot mix.
 */
#include "host/services/AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "host/core/Time.h"
#include "host/platform/Log.h"
#include "host/platform/TextFormat.h"

namespace kw {

AnalyticsLog::~AnalyticsLog() {
    Close();
}

void AnalyticsLog::Open(const std::filesystem::path& dataDir) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_ = dataDir / kFileName;
    // Write tries to open the file only while this flag is clear, so after a failed open nothing
    // is retried until Open is called again.
    warned_ = false;
}

void AnalyticsLog::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void AnalyticsLog::Write(std::string_view service, std::string_view event,
                         const std::vector<AnalyticsParam>& params, std::string_view user) {
    nlohmann::ordered_json params_json = nlohmann::ordered_json::object();
    for (const AnalyticsParam& p : params) {
        // A name given twice keeps its first place in the object but takes the later value.
        std::visit([&](const auto& v) { params_json[p.name] = v; }, p.value);
    }
    // t and frame first, as the trace writes them.
    std::string line = "{\"t\":" + FormatTrimmed(Time::UnscaledTime(), 3) +
                       ",\"frame\":" + std::to_string(Time::FrameCount());
    nlohmann::ordered_json rest = nlohmann::ordered_json::object();
    rest["service"] = service;
    rest["event"] = event;
    rest["params"] = std::move(params_json);
    if (!user.empty()) rest["user"] = user;
    // With the replace handler, invalid UTF-8 becomes the replacement character; the default
    // handler would throw.
    const std::string tail = rest.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Dropping the tail's opening brace joins the two halves: {"t":12.5,"frame":750 and then
    // ,"service":"app" and so on. The tail always holds service and event, so the comma never
    // stands before a bare brace.
    line += "," + tail.substr(1) + "\n";

    std::lock_guard<std::mutex> lock(mutex_);
    ++lines_;
    if (fd_ < 0 && !path_.empty() && !warned_) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            log::Warning(log::Cat("analytics: cannot open ", path_.string(), ": ",
                                  std::strerror(errno), "; events are not kept"));
            warned_ = true;
        }
    }
    if (fd_ < 0) return;
    const char* at = line.data();
    size_t left = line.size();
    // write may take only part of the line, so the loop goes on from the first unsent byte; a
    // signal that interrupts it just means another try.
    while (left > 0) {
        const ssize_t n = ::write(fd_, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!warned_) {
                log::Warning(
                    log::Cat("analytics: writing ", kFileName, " failed: ", std::strerror(errno)));
                warned_ = true;
            }
            return;
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
}

size_t AnalyticsLog::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

}  // namespace kw

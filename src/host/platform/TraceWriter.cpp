/*
 * Writes trace events as one JSON object per line straight to a file descriptor. Each event is
 * formatted into a local string without the lock, then written under mutex_, so lines from several
 * threads do not mix. The same mutex guards the clock, the path and the error text. A global
 * pointer, set through SetTrace, lets other code reach the current writer.
 */
#include "host/platform/TraceWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "host/platform/Log.h"
#include "host/platform/TextFormat.h"

namespace kw {
namespace {

std::atomic<TraceWriter*> g_trace{nullptr};

// JSON has no literal for infinity or NaN, so those go out as quoted strings such as "inf".
// Callers name T explicitly so that a captureless lambda can convert to the function pointer.
template <class T>
void AppendReal(std::string& line, T value, std::string (*format)(T)) {
    if (std::isfinite(value)) {
        line += format(value);
    } else {
        line += '"';
        line += format(value);
        line += '"';
    }
}

void AppendValue(std::string& line, const TraceValue& value) {
    const TraceValue::Variant& v = value.Get();
    if (auto* i = std::get_if<int64_t>(&v)) {
        line += std::to_string(*i);
    } else if (auto* f = std::get_if<float>(&v)) {
        AppendReal<float>(line, *f, &FormatFloat);
    } else if (auto* d = std::get_if<double>(&v)) {
        AppendReal<double>(line, *d, &FormatDouble);
    } else if (auto* b = std::get_if<bool>(&v)) {
        line += *b ? "true" : "false";
    } else {
        line += QuoteJson(std::get<std::string>(v));
    }
}

}  // namespace

TraceWriter::~TraceWriter() {
    TraceWriter* self = this;
    // Clears the global pointer only if it still names this writer, so a writer registered later
    // stays in place.
    g_trace.compare_exchange_strong(self, nullptr);
    Close();
}

// Closes any earlier file first, so a failed open leaves the writer closed. An existing file at
// path is truncated.
bool TraceWriter::Open(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    if (int old = fd_.exchange(-1); old >= 0) ::close(old);
    path_ = path;
    writeFailed_.store(false);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = log::Cat("cannot open trace file ", path.string(), ": ", std::strerror(errno));
        return false;
    }
    error_.clear();
    fd_.store(fd);
    return true;
}

void TraceWriter::Close() {
    std::lock_guard lock(mutex_);
    if (int fd = fd_.exchange(-1); fd >= 0) ::close(fd);
}

std::string TraceWriter::LastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void TraceWriter::SetClock(double t, int64_t frame) {
    std::lock_guard lock(mutex_);
    t_ = t;
    frame_ = frame;
}

void TraceWriter::Event(std::string_view event, std::initializer_list<TraceField> fields) {
    Event(event, std::span<const TraceField>(fields.begin(), fields.size()));
}

void TraceWriter::Event(std::string_view event, std::span<const TraceField> fields) {
    double t;
    int64_t frame;
    {
        // Copies time and frame under one lock so they belong to the same SetClock call. The lock
        // ends before WriteLine, which takes mutex_ itself.
        std::lock_guard lock(mutex_);
        t = t_;
        frame = frame_;
    }
    WriteLine(t, frame, event, fields);
}

void TraceWriter::Event(double t, int64_t frame, std::string_view event,
                        std::initializer_list<TraceField> fields) {
    WriteLine(t, frame, event, std::span<const TraceField>(fields.begin(), fields.size()));
}

void TraceWriter::Event(double t, int64_t frame, std::string_view event,
                        std::span<const TraceField> fields) {
    WriteLine(t, frame, event, fields);
}

void TraceWriter::WriteLine(double t, int64_t frame, std::string_view event,
                            std::span<const TraceField> fields) {
    // Skips the formatting work when no file is open.
    if (!IsOpen()) return;
    std::string line = "{\"t\":";
    AppendReal<double>(line, t, [](double v) { return FormatTrimmed(v, 3); });
    line += ",\"frame\":";
    line += std::to_string(frame);
    line += ",\"event\":";
    line += QuoteJson(event);
    for (const TraceField& field : fields) {
        line += ',';
        line += QuoteJson(field.key);
        line += ':';
        AppendValue(line, field.value);
    }
    line += "}\n";

    std::lock_guard lock(mutex_);
    // Read again under the lock, since another thread may have closed the file while the line was
    // being built.
    int fd = fd_.load();
    if (fd < 0) return;
    // One write() per line in the usual case: nothing sits in a user-space buffer.
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = log::Cat("cannot write trace file ", path_.string(), ": ",
                              n < 0 ? std::strerror(errno) : "nothing written");
            writeFailed_.store(true);
            // After a failure the writer is closed and later events are dropped until Open
            // succeeds; error_ keeps the reason. The file may end in a partial line.
            fd_.store(-1);
            ::close(fd);
            return;
        }
        // write may take only part of the line: if 50 of 120 bytes went out, the next call sends
        // the other 70.
        data += n;
        left -= static_cast<size_t>(n);
    }
}

// Gives null for a closed writer too, so one null test covers both cases.
TraceWriter* Trace() {
    TraceWriter* writer = g_trace.load();
    return writer && writer->IsOpen() ? writer : nullptr;
}

void SetTrace(TraceWriter* writer) {
    g_trace.store(writer);
}

}  // namespace kw

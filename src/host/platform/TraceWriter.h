#pragma once
// The sim's --trace file: one JSON object per line, e.g.
//   {"t":12.5,"frame":750,"event":"store","key":"_money","value":1500.4}
// Every line is handed to the OS as soon as it is complete, so a killed process leaves only
// whole lines. t is written in fixed notation with at most 3 decimals, trailing zeros
// dropped (12.5, 20, 0.017): readable, and blind to the last-bit noise of summed frame times.
// Floats use FormatFloat, doubles FormatDouble, strings QuoteJson; a non-finite float or
// double is written as the string "inf", "-inf" or "nan" so the line stays valid JSON.
// Every line is valid JSON whatever the text fields hold: invalid UTF-8 becomes U+FFFD.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace kw {

// One field value; built implicitly from any integer, bool, float, double or text.
class TraceValue {
public:
    using Variant = std::variant<int64_t, float, double, bool, std::string>;

    // Every integer type is stored as int64_t (a uint64_t above INT64_MAX wraps).
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TraceValue(T value) : value_(static_cast<int64_t>(value)) {}
    TraceValue(bool value) : value_(value) {}
    TraceValue(float value) : value_(value) {}
    TraceValue(double value) : value_(value) {}
    TraceValue(const char* text) : value_(std::string(text)) {}
    TraceValue(std::string_view text) : value_(std::string(text)) {}
    TraceValue(std::string text) : value_(std::move(text)) {}

    // The stored value.
    const Variant& Get() const { return value_; }

private:
    Variant value_;
};

// A "key":value pair of an event line; keys should not repeat "t", "frame" or "event".
struct TraceField {
    std::string_view key;
    TraceValue value;
};

class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Creates or truncates the file; false (reason in LastError) if it cannot be opened.
    bool Open(const std::filesystem::path& path);
    // Stops writing; later events are dropped.
    void Close();
    bool IsOpen() const { return fd_.load() >= 0; }
    // Whether a line could not be written since Open: the file was closed then, and its
    // owner should treat the trace as lost (LastError says why).
    bool WriteFailed() const { return writeFailed_.load(); }
    // Why Open failed or writing stopped, naming the file; empty if all went well.
    std::string LastError() const;

    // The t and frame stamped on events that do not give their own (set by the frame loop).
    void SetClock(double t, int64_t frame);

    // Writes one line stamped with the SetClock time and frame; fields in the order given.
    void Event(std::string_view event, std::initializer_list<TraceField> fields = {});
    // The same, for a field list built at run time.
    void Event(std::string_view event, std::span<const TraceField> fields);
    // Writes one line with an explicit time and frame.
    void Event(double t, int64_t frame, std::string_view event,
               std::initializer_list<TraceField> fields = {});
    void Event(double t, int64_t frame, std::string_view event, std::span<const TraceField> fields);

private:
    void WriteLine(double t, int64_t frame, std::string_view event,
                   std::span<const TraceField> fields);

    mutable std::mutex mutex_;
    std::atomic<int> fd_{-1};
    std::atomic<bool> writeFailed_{false};
    std::filesystem::path path_;
    std::string error_;
    double t_ = 0;
    int64_t frame_ = 0;
};

// The process-wide trace, or null when none is installed or it is not open:
//   if (auto* t = kw::Trace()) t->Event("store", {{"key", key}, {"value", value}});
TraceWriter* Trace();
// Installs the process-wide trace (null to remove); the writer must outlive its use.
void SetTrace(TraceWriter* writer);

}  // namespace kw

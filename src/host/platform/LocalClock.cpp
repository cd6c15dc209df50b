/*
 * Converts between calendar dates and a count of microseconds, reads and writes dates as text, and
 * keeps a process-wide clock on top of that. The clock is one ClockState behind a mutex: MovedBase
 * works out where a move leads, and Reading turns a base and carry into a time. Jump refuses a
 * move that leaves the supported range, while Advance stops at its edge. The real and the virtual
 * clock share the same fields, so choosing either one resets them.
 */
#include "host/platform/LocalClock.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "host/platform/Log.h"

namespace kw {
namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;
// Beyond any date of years 1..9999 and far from int64 overflow in microseconds.
constexpr double kMaxMoveSeconds = 400000000000.0;

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the end of the year. For
    // 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080
    // - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<int64_t>(y - era * 400);                 // [0, 399]
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
    return era * 146097 + doe - 719468;
}

// The reverse of DaysFromCivil. Day 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp
// 10, which is January 1 of 369 + 1600 + 1 = 1970.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;                                       // [0, 146096]
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// This is -719162, as DaysFromCivil counts from 1970; subtracting it makes 0001-01-01 day 0 of a
// DateTime.
constexpr int64_t kDaysBeforeYear1 = DaysFromCivil(1, 1, 1);

int64_t MicrosFromFields(int year, int month, int day, int hour, int minute, int second,
                         int microsecond) {
    int64_t days = DaysFromCivil(year, month, day) - kDaysBeforeYear1;
    int64_t seconds = ((days * 24 + hour) * 60 + minute) * 60 + second;
    return seconds * kMicrosPerSecond + microsecond;
}

// C++ division cuts toward zero; this rounds down, so -1 microsecond falls on day -1, 86399999999
// microseconds into it, and not on day 0 with a negative time.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Where the clock stands: the real clock adds `base` to the wall clock as an offset, the
// virtual one is `base` itself. `carry` holds the sub-microsecond part of moves, in [0, 1).
struct ClockState {
    std::mutex mutex;
    bool isVirtual = false;
    int64_t base = 0;
    double carry = 0;
    bool stoppedAtEnd = false;  // the end-of-range warning has been logged for this clock
};

ClockState& State() {
    static ClockState state;
    return state;
}

// The local fields are counted as if each day had 24 hours, so the reading follows the displayed
// local time, also across daylight-saving changes.
int64_t WallMicros() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    // tm_sec is 60 during a leap second; hold at :59 rather than make an impossible time.
    return MicrosFromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, std::min(local.tm_sec, 59),
                            static_cast<int>(ts.tv_nsec / 1000));
}

const int64_t kMaxMicros =
    MicrosFromFields(9999, 12, 31, 23, 59, 59, static_cast<int>(kMicrosPerSecond - 1));

// Where the clock would read after moving by `seconds`, in whole microseconds, and the
// carry that would remain. Caller holds the mutex.
int64_t MovedBase(const ClockState& s, double seconds, double& carry) {
    // Keeps the cast below within int64: 4e11 s is 4e17 microseconds. The supported range is only
    // about 3.2e11 s long, so a clamped jump is still refused.
    seconds = std::clamp(seconds, -kMaxMoveSeconds, kMaxMoveSeconds);
    double total = s.carry + seconds * 1e6;
    // Floor keeps the carry from going negative on backward moves: -0.25 microseconds from carry 0
    // gives whole -1 and carry 0.75, which Reading rounds back to the same time.
    double whole = std::floor(total);
    carry = total - whole;
    return s.base + static_cast<int64_t>(whole);
}

// The reading for a base and carry, before it is held to the supported range.
int64_t Reading(const ClockState& s, int64_t base, double carry) {
    // Three steps of 1/60 s may end at 49999 with a carry just below 1 through floating-point
    // error; rounding reads that as 50000.
    int64_t now = base + (carry >= 0.5 ? 1 : 0);
    if (!s.isVirtual) now += WallMicros();
    return now;
}

// Moves the clock by `seconds` (only when `apply`) if its reading stays in years 1..9999.
bool JumpWithinRange(double seconds, bool apply) {
    // A NaN would pass through the clamp in MovedBase and reach the integer cast.
    if (!std::isfinite(seconds)) return false;
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    double carry = 0;
    int64_t base = MovedBase(s, seconds, carry);
    int64_t now = Reading(s, base, carry);
    // Base and carry are stored only past this check, so a refused jump changes nothing.
    if (now < 0 || now > kMaxMicros) return false;
    if (apply) {
        s.base = base;
        s.carry = carry;
    }
    return true;
}

// Accepts `count` digits exactly, or 1..count when `exact` is false.
bool ReadNumber(std::string_view text, size_t& pos, size_t count, bool exact, int& value) {
    // On failure pos and value may already have changed, so the parser gives up at once. With
    // count 2, "123" reads 12 and then fails on the 3.
    size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < count && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    size_t digits = pos - start;
    if (digits == 0 || (exact && digits != count)) return false;
    // A third digit means the field was too long, not that the next one starts.
    return pos == text.size() || text[pos] < '0' || text[pos] > '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                            int second, int microsecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    if (microsecond < 0 || microsecond >= kMicrosPerSecond) return std::nullopt;
    return DateTime{MicrosFromFields(year, month, day, hour, minute, second, microsecond)};
}

CivilTime DateTime::ToCivil() const {
    CivilTime c;
    int64_t days = FloorDiv(micros, kMicrosPerDay);
    int64_t inDay = micros - days * kMicrosPerDay;
    CivilFromDays(days + kDaysBeforeYear1, c.year, c.month, c.day);
    int64_t seconds = inDay / kMicrosPerSecond;
    c.microsecond = static_cast<int>(inDay % kMicrosPerSecond);
    c.hour = static_cast<int>(seconds / 3600);
    c.minute = static_cast<int>(seconds / 60 % 60);
    c.second = static_cast<int>(seconds % 60);
    return c;
}

DateTime DateTime::Max() {
    return DateTime{kMaxMicros};
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (!std::isfinite(seconds)) return *this;
    seconds = std::clamp(seconds, -kMaxMoveSeconds, kMaxMoveSeconds);
    return DateTime{micros + std::llround(seconds * 1e6)};
}

double DiffSeconds(DateTime a, DateTime b) {
    // Subtracted as integers first, so no precision is lost before the conversion to double.
    return static_cast<double>(a.micros - b.micros) / 1e6;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string FormatDateTime(DateTime value) {
    CivilTime c = value.ToCivil();
    char buf[48];
    // Padding gives the year the 4 digits that ParseDateTime insists on: year 5 is written 0005.
    int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year,
                          c.hour, c.minute, c.second);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

bool ParseDateTime(std::string_view text, DateTime& out) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    size_t pos = 0;
    int month, day, year, hour, minute, second;
    if (!ReadNumber(text, pos, 2, false, month) || !Expect(text, pos, '/')) return false;
    if (!ReadNumber(text, pos, 2, false, day) || !Expect(text, pos, '/')) return false;
    if (!ReadNumber(text, pos, 4, true, year)) return false;
    size_t gap = pos;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos == gap) return false;
    if (!ReadNumber(text, pos, 2, false, hour) || !Expect(text, pos, ':')) return false;
    if (!ReadNumber(text, pos, 2, false, minute) || !Expect(text, pos, ':')) return false;
    if (!ReadNumber(text, pos, 2, false, second) || pos != text.size()) return false;
    // Ranges are checked only here: 13/01/2024 reads well as numbers and is then turned down by
    // FromCivil.
    std::optional<DateTime> value = DateTime::FromCivil(year, month, day, hour, minute, second);
    if (!value) return false;
    out = *value;
    return true;
}

DateTime LocalClock::Now() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // A wall clock set to an odd date must not give a date that cannot be saved either.
    return DateTime{std::clamp<int64_t>(Reading(s, s.base, s.carry), 0, kMaxMicros)};
}

void LocalClock::UseRealClock() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.isVirtual = false;
    // Drops a virtual time or an offset left by Jump, which would otherwise be added to the wall
    // clock.
    s.base = 0;
    s.carry = 0;
    s.stoppedAtEnd = false;
}

void LocalClock::UseVirtualClock(DateTime start) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.isVirtual = true;
    s.base = std::clamp<int64_t>(start.micros, 0, kMaxMicros);
    s.carry = 0;
    s.stoppedAtEnd = false;
}

bool LocalClock::IsVirtual() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.isVirtual;
}

void LocalClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    bool stopped = false;
    {
        ClockState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.isVirtual) return;
        double carry = 0;
        int64_t base = MovedBase(s, seconds, carry);
        // With a carry of 0.5 or more, Reading would round the last microsecond up past
        // kMaxMicros, so that counts as the end too.
        if (base > kMaxMicros || (base == kMaxMicros && carry >= 0.5)) {
            base = kMaxMicros;
            carry = 0;
            stopped = !s.stoppedAtEnd;
            // Stays set even if Jump moves the clock back; only choosing a clock clears it.
            s.stoppedAtEnd = true;
        }
        // A negative step stops at the first instant of year 1, without a warning.
        s.base = std::max<int64_t>(base, 0);
        s.carry = carry;
    }
    // Logged after the lock is released, so the logger does not run with the clock's mutex held.
    if (stopped) {
        log::Warning("local clock: reached " + FormatDateTime(DateTime::Max()) +
                     ", the last date it can keep; it stays there");
    }
}

// On the real clock, wall time moves on between this call and Jump, so near the end of the range
// Jump may still refuse.
bool LocalClock::CanJump(double seconds) {
    return JumpWithinRange(seconds, false);
}

bool LocalClock::Jump(double seconds) {
    return JumpWithinRange(seconds, true);
}

}  // namespace kw

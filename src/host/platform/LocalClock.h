#pragma once
// The device's local date and time. The window reads the real wall clock; the sim runs a
// virtual clock that only moves when the sim says so (a frame's time, or `clock +S`), so a
// scripted run sees the same dates every time.
// Dates are proleptic Gregorian local time with no time zone attached; the supported
// range is years 1 to 9999, the dates that the saved "LastSession" text can hold and be
// read back from. The clock never leaves it: a jump that would is refused, and a running
// clock that reaches the last second of 9999 stops there (one warning says so).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kw {

// Calendar fields of a DateTime.
struct CivilTime {
    int year = 1, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int microsecond = 0;  // 0..999999
};

// A local date and time: microseconds since 0001-01-01 00:00:00.
struct DateTime {
    int64_t micros = 0;

    // The instant for valid calendar fields (microsecond defaults to 0), else nullopt.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0, int microsecond = 0);
    // Calendar fields of this instant.
    CivilTime ToCivil() const;
    // This instant moved by a (possibly fractional or negative) number of seconds,
    // rounded to the microsecond; it may fall outside years 1..9999 (see InRange).
    DateTime AddSeconds(double seconds) const;
    // 0001-01-01 00:00:00, the first supported instant.
    static DateTime Min() { return DateTime{0}; }
    // 9999-12-31 23:59:59.999999, the last supported instant.
    static DateTime Max();
    // Whether this instant lies in years 1..9999.
    bool InRange() const { return micros >= Min().micros && micros <= Max().micros; }

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// a - b in seconds (negative when a is earlier).
double DiffSeconds(DateTime a, DateTime b);

bool IsLeapYear(int year);
// 28..31; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// "MM/dd/yyyy HH:mm:ss", e.g. "12/26/2024 09:15:30"; fractions of a second are cut off.
std::string FormatDateTime(DateTime value);
// Reads that pattern back. Also takes 1-digit month, day, hour, minute and second
// ("1/2/2024 9:5:7"), blanks around the text and several blanks between date and time.
// Needs a 4-digit year and all of h:m:s; false (out untouched) for an impossible date or
// time such as 02/30/2024, 13/01/2024 or 24:00:00, or anything else.
bool ParseDateTime(std::string_view text, DateTime& out);

class LocalClock {
public:
    // The current local date and time of whichever clock is in use.
    static DateTime Now();
    // Reads the OS wall clock in the local time zone (the default), with no offset.
    static void UseRealClock();
    // Starts a virtual clock at `start` that moves only by Advance and Jump.
    static void UseVirtualClock(DateTime start);
    static bool IsVirtual();
    // Moves the virtual clock by one frame's time; sub-microsecond remainders are kept, so
    // 60 steps of 1/60 s make exactly one second. Ignored by the real clock. At the end of
    // 9999 the clock stops, with one warning in the log.
    static void Advance(double seconds);
    // Moves the clock by S seconds (`clock +S`; fractional or negative). On the real clock
    // this adds to an offset from the wall clock. False, and the clock left where it is,
    // for a non-finite S or one that would take Now() outside years 1..9999.
    static bool Jump(double seconds);
    // Whether Jump(seconds) would succeed now.
    static bool CanJump(double seconds);
};

}  // namespace kw

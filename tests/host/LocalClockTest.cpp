/*
 * Checks the calendar arithmetic of DateTime, the text that FormatDateTime writes and
 * ParseDateTime reads back, and the clock that hands such values out. A DateTime counts
 * microseconds from the start of year 1, so most tests build values with At and compare them
 * exactly. LocalClock is shared static state: a virtual start time or a jump outlives the call
 * that made it. The clock tests therefore choose a clock first, then move it with Advance or Jump,
 * then read Now.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "host/platform/LocalClock.h"

namespace kw {
namespace {

// An impossible date fails the test through EXPECT, which does not stop it; value_or then supplies
// a default DateTime, so an empty optional is never dereferenced.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
    std::optional<DateTime> t = DateTime::FromCivil(y, mo, d, h, mi, s, us);
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
    return t.value_or(DateTime{});
}

class LocalClockTest : public testing::Test {
protected:
    // Runs after a failed ASSERT too, so a virtual clock or an offset cannot leak into the next
    // test of the same process.
    void TearDown() override { LocalClock::UseRealClock(); }
};

TEST_F(LocalClockTest, EpochAndKnownDays) {
    EXPECT_EQ(At(1, 1, 1).micros, 0);
    // 719162 days from 0001-01-01 to 1970-01-01 (the .NET tick count of the Unix epoch
    // is 621355968000000000, i.e. this many microseconds times ten).
    EXPECT_EQ(At(1970, 1, 1).micros, 62135596800LL * 1000000);
    EXPECT_EQ(At(2024, 12, 26, 9, 15, 30).micros - At(2024, 12, 26).micros,
              (9 * 3600 + 15 * 60 + 30) * 1000000LL);
    // The last microsecond of year 9999, one short of 3652059 whole days (3652059 * 86400 =
    // 315537897600 seconds).
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 999999).micros, 315537897600LL * 1000000 - 1);
}

TEST_F(LocalClockTest, FormatParseRoundTrip) {
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {At(2024, 12, 26, 9, 15, 30), "12/26/2024 09:15:30"},
        {At(1, 1, 1), "01/01/0001 00:00:00"},
        {At(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59"},
        {At(2024, 2, 29, 12, 0, 0), "02/29/2024 12:00:00"},
        {At(2000, 2, 29, 23, 59, 59), "02/29/2000 23:59:59"},
        {At(1999, 12, 31, 0, 0, 1), "12/31/1999 00:00:01"},
        {At(987, 7, 4, 1, 2, 3), "07/04/0987 01:02:03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.value), c.text);
        // Starts before the first valid date, so a parse that returned true without writing its
        // result would fail the comparison below.
        DateTime back{-1};
        ASSERT_TRUE(ParseDateTime(c.text, back)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
        CivilTime civil = c.value.ToCivil();
        // The microseconds are left out here; the cases are all whole seconds, so the rebuilt
        // value must still be equal.
        EXPECT_EQ(DateTime::FromCivil(civil.year, civil.month, civil.day, civil.hour, civil.minute,
                                      civil.second),
                  c.value);
    }
    // Fractions are cut off, not rounded.
    EXPECT_EQ(FormatDateTime(At(2024, 12, 31, 23, 59, 59, 999999)), "12/31/2024 23:59:59");
}

TEST_F(LocalClockTest, EveryDayOfFourHundredYearsRoundTrips) {
    DateTime day = At(1600, 1, 1);
    int y = 1600, m = 1, d = 1;
    // 146097 days are one full Gregorian cycle: 400 * 365 plus 97 leap days. The asserts stop at
    // the first wrong day instead of reporting every day after it.
    for (int i = 0; i < 146097; ++i) {
        CivilTime c = day.ToCivil();
        ASSERT_EQ(c.year, y);
        ASSERT_EQ(c.month, m);
        ASSERT_EQ(c.day, d);
        ASSERT_EQ(DateTime::FromCivil(y, m, d), day);
        day = day.AddSeconds(86400);
        // Keeps a second calendar by hand, to compare with ToCivil. In 1900, d goes from 28 to 29,
        // which is more than February has, so the next day is March 1; in 1600 the 29th is kept.
        if (++d > DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) m = 1, ++y;
        }
    }
    EXPECT_EQ(y, 2000);
}

TEST_F(LocalClockTest, LeapYears) {
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    // A month outside 1 to 12 has no days, so a day-of-month check against this result fails for
    // it.
    EXPECT_EQ(DaysInMonth(2024, 13), 0);
    EXPECT_FALSE(DateTime::FromCivil(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromCivil(1900, 2, 29));
    // The same hour across midnight lands on the 29th in 2024 but on March 1 in 2100, a century
    // year not divisible by 400.
    EXPECT_EQ(FormatDateTime(At(2024, 2, 28, 23, 0, 0).AddSeconds(3600)), "02/29/2024 00:00:00");
    EXPECT_EQ(FormatDateTime(At(2100, 2, 28, 23, 0, 0).AddSeconds(3600)), "03/01/2100 00:00:00");
    EXPECT_EQ(DiffSeconds(At(2025, 1, 1), At(2024, 1, 1)), 366 * 86400.0);
    EXPECT_EQ(DiffSeconds(At(2024, 1, 1), At(2023, 1, 1)), 365 * 86400.0);
}

TEST_F(LocalClockTest, ParseAcceptsLooseForms) {
    const struct {
        const char* text;
        DateTime value;
    } cases[] = {
        {"1/2/2024 9:05:07", At(2024, 1, 2, 9, 5, 7)},
        {"1/2/2024 9:5:7", At(2024, 1, 2, 9, 5, 7)},
        {"  12/26/2024 09:15:30\t", At(2024, 12, 26, 9, 15, 30)},
        {"12/26/2024   09:15:30", At(2024, 12, 26, 9, 15, 30)},
        {"02/29/2024 23:59:59", At(2024, 2, 29, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        DateTime out;
        EXPECT_TRUE(ParseDateTime(c.text, out)) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST_F(LocalClockTest, ParseRejects) {
    // Covers days the month lacks, fields out of range, too many or too few digits, missing parts,
    // text after the seconds, other separators, and signs or spaces inside a field.
    const char* cases[] = {
        "",
        "   ",
        "garbage",
        "02/30/2024 00:00:00",
        "02/29/2023 00:00:00",
        "02/29/1900 00:00:00",
        "13/01/2024 00:00:00",
        "00/10/2024 00:00:00",
        "04/31/2024 00:00:00",
        "01/00/2024 00:00:00",
        "12/26/2024 24:00:00",
        "12/26/2024 23:60:00",
        "12/26/2024 23:59:60",
        "12/26/24 09:15:30",
        "12/26/20245 09:15:30",
        "12/26/0000 09:15:30",
        "012/26/2024 09:15:30",
        "12/26/2024 009:15:30",
        "12/26/2024",
        "12/26/2024 09:15",
        "12/26/202409:15:30",
        "12/26/2024 09:15:30.5",
        "12/26/2024 09:15:30 PM",
        "12-26-2024 09:15:30",
        "2024-12-26 09:15:30",
        "+1/2/2024 9:05:07",
        "1/ 2/2024 9:05:07",
        "12/26/2024 -9:15:30",
    };
    for (const char* text : cases) {
        // A refused parse must leave the caller's value alone; 42 would show any partial write.
        DateTime out{42};
        EXPECT_FALSE(ParseDateTime(text, out)) << '"' << text << '"';
        EXPECT_EQ(out.micros, 42);
    }
}

TEST_F(LocalClockTest, Subtraction) {
    DateTime a = At(2024, 12, 26, 9, 15, 30);
    EXPECT_EQ(DiffSeconds(a, a), 0.0);
    EXPECT_EQ(DiffSeconds(At(2024, 12, 26, 9, 16, 0), a), 30.0);
    EXPECT_EQ(DiffSeconds(a, At(2024, 12, 26, 9, 16, 0)), -30.0);
    EXPECT_EQ(DiffSeconds(At(2025, 1, 1), At(2024, 12, 31, 23, 59, 59, 500000)), 0.5);
    EXPECT_EQ(DiffSeconds(a.AddSeconds(-1.25), a), -1.25);
    EXPECT_EQ(DiffSeconds(At(9999, 12, 31), At(1, 1, 1)), 3652058.0 * 86400);
    // Ordering goes down to a single microsecond.
    EXPECT_LT(At(2024, 1, 1), At(2024, 1, 1, 0, 0, 0, 1));
}

TEST_F(LocalClockTest, VirtualClockMovesOnlyWhenTold) {
    DateTime start = At(2024, 12, 26, 9, 15, 30);
    LocalClock::UseVirtualClock(start);
    EXPECT_TRUE(LocalClock::IsVirtual());
    EXPECT_EQ(LocalClock::Now(), start);
    EXPECT_EQ(LocalClock::Now(), start);  // no wall time leaks in

    // A sixtieth of a second is 16666.67 microseconds. Rounding each step to 16667 would make 60
    // steps 1.00002 s, so the clock has to carry the fraction for the exact comparison below to
    // hold.
    for (int i = 0; i < 60; ++i) LocalClock::Advance(1.0 / 60);
    EXPECT_EQ(LocalClock::Now(), start.AddSeconds(1));
    // Brings the total to 3600 * 60 steps, one hour. The text drops fractions, so ending even a
    // microsecond short would print 10:15:29.
    for (int i = 0; i < 3600 * 60 - 60; ++i) LocalClock::Advance(1.0 / 60);
    EXPECT_EQ(FormatDateTime(LocalClock::Now()), "12/26/2024 10:15:30");

    LocalClock::Jump(0.5);
    EXPECT_EQ(DiffSeconds(LocalClock::Now(), start), 3600.5);
    // 3600.5 - 7200.5 leaves the clock one hour before the start.
    LocalClock::Jump(-7200.5);
    EXPECT_EQ(FormatDateTime(LocalClock::Now()), "12/26/2024 08:15:30");
    LocalClock::Jump(86400 * 6);  // across the year end
    EXPECT_EQ(FormatDateTime(LocalClock::Now()), "01/01/2025 08:15:30");

    LocalClock::UseVirtualClock(start);  // a restart forgets earlier moves
    EXPECT_EQ(LocalClock::Now(), start);
}

// Every date the clock gives must be one the saved leave time can be read back from.
TEST_F(LocalClockTest, StaysWithinTheYearsOneTo9999) {
    EXPECT_EQ(DateTime::Max(), At(9999, 12, 31, 23, 59, 59, 999999));
    DateTime back;
    // Formatting drops the .999999, so the text reads back as 23:59:59; only that it parses is
    // checked.
    ASSERT_TRUE(ParseDateTime(FormatDateTime(DateTime::Max()), back));
    ASSERT_TRUE(ParseDateTime(FormatDateTime(DateTime::Min()), back));

    const DateTime start = At(2026, 1, 1, 12);
    const double toEnd = DiffSeconds(DateTime::Max(), start);
    const double toStart = DiffSeconds(start, DateTime::Min());
    // 1e15 seconds would be 1e21 microseconds, more than 64 bits hold, so the range must be
    // checked before converting. NaN compares false with everything and slips through a check that
    // only asks whether a value is too large or too small.
    for (double away : {1e15, -1e15, toEnd + 1, -toStart - 1, double{NAN}, double{INFINITY}}) {
        LocalClock::UseVirtualClock(start);
        EXPECT_FALSE(LocalClock::CanJump(away)) << away;
        EXPECT_FALSE(LocalClock::Jump(away)) << away;
        EXPECT_EQ(LocalClock::Now(), start) << away;  // a refused jump moves nothing
    }
    LocalClock::UseVirtualClock(start);
    // The limits themselves are allowed: a jump exactly onto the first date succeeds.
    EXPECT_TRUE(LocalClock::Jump(-toStart));
    EXPECT_EQ(LocalClock::Now(), DateTime::Min());
    EXPECT_TRUE(LocalClock::Jump(DiffSeconds(At(9999, 12, 31, 23, 59, 59), DateTime::Min())));
    EXPECT_EQ(FormatDateTime(LocalClock::Now()), "12/31/9999 23:59:59");
    // Only 0.999999 s is left before the maximum, so a whole second is too much.
    EXPECT_FALSE(LocalClock::Jump(1));

    LocalClock::UseRealClock();
    EXPECT_FALSE(LocalClock::Jump(1e12));  // the offset from the wall clock is held too
    EXPECT_TRUE(LocalClock::Now().InRange());
}

TEST_F(LocalClockTest, ARunningClockStopsAtTheEndOf9999) {
    LocalClock::UseVirtualClock(At(9999, 12, 31, 23, 59, 58));
    testing::internal::CaptureStderr();
    // Ten seconds of frames with just under two left, so most of the steps arrive when the clock
    // is already at its end.
    for (int i = 0; i < 600; ++i) LocalClock::Advance(1.0 / 60);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LocalClock::Now(), DateTime::Max());
    EXPECT_EQ(FormatDateTime(LocalClock::Now()), "12/31/9999 23:59:59");
    // One warning, not one per frame.
    EXPECT_EQ(err,
              "[warning] local clock: reached 12/31/9999 23:59:59, the last date it can "
              "keep; it stays there\n");
    // Reaching the end does not freeze the clock for good; it can still be moved back.
    EXPECT_TRUE(LocalClock::Jump(-1));
}

TEST_F(LocalClockTest, RealClockIsTheLocalWallClock) {
    // A fixed zone with no summer time so the expected local time is plain arithmetic.
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv may invalidate what getenv returned; afterwards oldTz is only tested
    // for null.
    std::string savedTz = oldTz ? oldTz : "";
    setenv("TZ", "UTC-5", 1);  // POSIX sign: five hours ahead of UTC
    tzset();

    LocalClock::UseRealClock();
    EXPECT_FALSE(LocalClock::IsVirtual());
    time_t before = time(nullptr);
    DateTime now = LocalClock::Now();
    time_t after = time(nullptr);
    DateTime unixEpoch = At(1970, 1, 1);
    // Now gives local time, so the five hours come off to compare with time(), which counts in
    // UTC.
    double fromEpoch = DiffSeconds(now, unixEpoch) - 5 * 3600;
    EXPECT_GE(fromEpoch, static_cast<double>(before));
    // time() drops the fraction while Now may keep it, hence the extra second.
    EXPECT_LT(fromEpoch, static_cast<double>(after) + 1);

    LocalClock::Advance(3600);  // no effect on the real clock
    EXPECT_LT(DiffSeconds(LocalClock::Now(), now), 60.0);
    LocalClock::Jump(3600);  // an offset from the wall clock
    EXPECT_NEAR(DiffSeconds(LocalClock::Now(), now), 3600.0, 60.0);
    // Choosing the real clock again discards the one-hour offset.
    LocalClock::UseRealClock();
    EXPECT_LT(DiffSeconds(LocalClock::Now(), now), 60.0);

    if (oldTz) {
        setenv("TZ", savedTz.c_str(), 1);
    } else {
        // A variable that was not set before is removed, not set to something.
        unsetenv("TZ");
    }
    // The C library keeps the zone it last read, so it must be told to read TZ again.
    tzset();
}

}  // namespace
}  // namespace kw

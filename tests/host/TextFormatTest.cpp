/*
 * Checks the helpers that turn numbers, flags and strings into text and back, mostly through
 * tables of inputs and exact results. Formatting must give short text that parses to the same
 * bits, whatever the process locale, and JSON quoting must yield text that a real JSON parser
 * accepts. The parsers must use up the whole text or fail, and a failed float or integer parse
 * must leave the output as it was. One test switches the process-wide locale and restores it on
 * the way out.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "host/platform/TextFormat.h"

namespace kw {
namespace {

// Expects the fewest digits that still identify the float, in the shorter notation: 100000 becomes
// "1e+05", while 123456 stays plain. Negative zero keeps its sign, but a NaN prints as "nan"
// whatever its sign.
TEST(TextFormatTest, FormatFloatTable) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1500.4f, "1500.4"},
        {3.0f, "3"},
        {0.1f, "0.1"},
        {100000.f, "1e+05"},
        {1e-7f, "1e-07"},
        {20.0f, "20"},
        {1500.0f, "1500"},
        {0.02f, "0.02"},
        {123456.f, "123456"},
        {1234567.f, "1234567"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {-2.5f, "-2.5"},
        {1.0f / 3, "0.33333334"},
        {16777216.f, "16777216"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {1e-45f, "1e-45"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::nanf(""), "nan"},
        {-std::nanf(""), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
}

TEST(TextFormatTest, FormatFloatReadsBackExactlyForAnyBits) {
    // The fixed seed gives the same 30,000 bit patterns on each run, so a failure can be repeated.
    std::mt19937 gen(12345);
    for (int i = 0; i < 30000; ++i) {
        uint32_t bits = gen();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs are left out; the text "nan" could not bring back a NaN's exact
        // bits.
        if (!std::isfinite(value)) continue;
        std::string text = FormatFloat(value);
        float back = 0;
        ASSERT_TRUE(ParseFloat(text, back)) << text;
        // Compares bytes because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

TEST(TextFormatTest, FormatDoubleAndTrimmed) {
    EXPECT_EQ(FormatDouble(12.5), "12.5");
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(FormatDouble(-std::numeric_limits<double>::infinity()), "-inf");

    // Rounds to the given number of decimals, then drops trailing zeros and a bare point: 12.9996
    // rounds to 13.000 and becomes "13". A result of zero loses its minus sign, ties go to the
    // even digit (0.5 gives "0", 1.5 gives "2"), and -1 decimals acts like 0.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, 3, "12.5"}, {20.0, 3, "20"},     {1.0 / 60, 3, "0.017"},  {0.0, 3, "0"},
        {-0.0001, 3, "0"}, {-2.25, 3, "-2.25"}, {100000.0, 3, "100000"}, {12.9996, 3, "13"},
        {0.5, 0, "0"},     {1.5, 0, "2"},       {7.0, -1, "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTrimmed(c.value, c.decimals), c.text) << c.text;
}

// Some locale that writes "1,5", made from glibc's sources when none is installed.
bool UseCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"}) {
        // A successful setlocale has already switched the whole process, so the caller is the one
        // who has to switch it back.
        if (std::setlocale(LC_ALL, name)) return true;
    }
    auto dir = std::filesystem::temp_directory_path() / "kw-textformat-locale";
    auto made = dir / "de_DE.UTF-8";
    // The fixed folder lets later runs reuse the compiled locale; its LC_NUMERIC file is taken as
    // the sign that it is there.
    if (!std::filesystem::exists(made / "LC_NUMERIC")) {
        std::filesystem::create_directories(dir);
        std::string cmd = "localedef -i de_DE -f UTF-8 '" + made.string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return false;
    }
    // glibc looks for locales in LOCPATH. It is set just for this one call, and the locale stays
    // in force after the variable is removed.
    setenv("LOCPATH", dir.c_str(), 1);
    bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return ok;
}

TEST(TextFormatTest, CommaLocaleDoesNotChangeTheText) {
    // Declared before the switch so that its destructor runs on each way out, the early return of
    // GTEST_SKIP included. Otherwise later tests would run with a decimal comma.
    struct RestoreC {
        ~RestoreC() { std::setlocale(LC_ALL, "C"); }
    } restore;
    if (!UseCommaLocale()) GTEST_SKIP() << "no comma-decimal locale available";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");  // the locale is really in force
    EXPECT_EQ(FormatFloat(1500.4f), "1500.4");
    EXPECT_EQ(FormatDouble(12.5), "12.5");
    EXPECT_EQ(FormatTrimmed(0.25, 3), "0.25");
    float f = 0;
    EXPECT_TRUE(ParseFloat("2.75", f));
    EXPECT_EQ(f, 2.75f);
    // The comma is refused even while the locale itself writes numbers that way.
    EXPECT_FALSE(ParseFloat("2,75", f));
}

// Inputs are views because one contains a NUL and needs its length given. Only quotes, backslashes
// and control characters are escaped; "/", 0x7f and valid UTF-8 pass through unchanged.
TEST(TextFormatTest, QuoteJsonTable) {
    const struct {
        std::string_view in;
        const char* out;
    } cases[] = {
        {"", R"("")"},
        {"_money", R"("_money")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"line\nnext\ttab", R"("line\nnext\ttab")"},
        {std::string_view("\0\x01\x1f\r", 4), R"("\u0000\u0001\u001f\u000d")"},
        {"caf\xc3\xa9 \xe2\x9c\x93", "\"caf\xc3\xa9 \xe2\x9c\x93\""},
        {"/\x7f", "\"/\x7f\""},
    };
    for (const auto& c : cases) {
        std::string quoted = QuoteJson(c.in);
        EXPECT_EQ(quoted, c.out);
        // Parsing the result back shows that it is valid JSON for the same string, not just the
        // expected characters.
        EXPECT_EQ(nlohmann::json::parse(quoted).get<std::string>(), c.in);
    }
}

// Invalid UTF-8 (a name typed on another device, a damaged save) must not make the text
// unreadable as JSON: each bad byte becomes U+FFFD and valid sequences stay.
TEST(TextFormatTest, QuoteJsonReplacesInvalidUtf8) {
    // U+FFFD in UTF-8. One is expected per bad byte, not per broken sequence, so the two bytes
    // left of a cut three-byte character give two.
    const std::string r = "\xef\xbf\xbd";
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"\xff", r},
        {"a\x80"
         "b",
         "a" + r + "b"},
        {"cut \xe2\x9c", "cut " + r + r},
        {"\xc0\xaf", r + r},                  // overlong "/"
        {"\xed\xa0\x80", r + r + r},          // a surrogate
        {"\xf4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
        {"ok \xf0\x9f\x8f\xb0 \xc3\xa9", "ok \xf0\x9f\x8f\xb0 \xc3\xa9"},
    };
    for (const auto& c : cases) {
        const std::string quoted = QuoteJson(c.in);
        EXPECT_EQ(quoted, "\"" + c.out + "\"") << c.in;
        // The parser rejects invalid UTF-8 by throwing, so a bad byte that slipped through would
        // fail here as well.
        EXPECT_EQ(nlohmann::json::parse(quoted).get<std::string>(), c.out);
    }
}

// The range is handled differently at its two ends: "1e39" is too large for a float and fails,
// while "1e-50" is too small and succeeds as zero. Spaces, hex and trailing characters are
// refused.
TEST(TextFormatTest, ParseFloatTable) {
    const struct {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"1.5", true, 1.5f},
        {"-0.25", true, -0.25f},
        {"+3", true, 3.0f},
        {"1e+05", true, 1e5f},
        {"1E-7", true, 1e-7f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"1500.4", true, 1500.4f},
        {"3.4028235e38", true, FLT_MAX},
        {"1e-50", true, 0.0f},
        {"inf", true, INFINITY},
        {"-inf", true, -INFINITY},
        {"Infinity", true, INFINITY},
        {"", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1.5x", false, 0},
        {"1,5", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"0x10", false, 0},
        {"1e39", false, 0},
        {"-1e39", false, 0},
        {"--1", false, 0},
        {"nan1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 42 is no expected result in the table, so it shows whether a failed parse wrote to the
        // output.
        float out = 42.0f;
        EXPECT_EQ(ParseFloat(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : 42.0f);
    }
    float out = 0;
    // Kept out of the table because a NaN would fail the equality check there.
    EXPECT_TRUE(ParseFloat("nan", out));
    EXPECT_TRUE(std::isnan(out));
    // A view that stops before more digits reads only the view.
    EXPECT_TRUE(ParseFloat(std::string_view("2.5"
                                            "99",
                                            3),
                           out));
    // The two literals join to "2.599", and the length of 3 ends the view after "2.5".
    EXPECT_EQ(out, 2.5f);
}

// One step past either int32_t limit fails instead of wrapping. Leading zeros are plain decimal,
// so "007" is 7, and forms with a point, an exponent or a hex prefix are refused.
TEST(TextFormatTest, ParseIntTable) {
    const struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-17", true, -17},
        {"+8", true, 8},
        {"007", true, 7},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"0x1f", false, 0},
        {"12a", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t out = 42;
        EXPECT_EQ(ParseInt(c.text, out), c.ok);
        // A refused text must leave the 42 in place, which can only be told apart in the failing
        // rows, as "42" is itself a valid input.
        EXPECT_EQ(out, c.ok ? c.value : 42);
    }
}

TEST(TextFormatTest, ParseBoolTable) {
    const struct {
        const char* text;
        bool ok;
        bool value;
    } cases[] = {
        {"true", true, true}, {"True", true, true},    {"TRUE", true, true},
        {"1", true, true},    {"false", true, false},  {"False", true, false},
        {"0", true, false},   {"", false, false},      {"yes", false, false},
        {"t", false, false},  {" true", false, false}, {"true ", false, false},
        {"01", false, false}, {"truex", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected value, so a parse that reports success without
        // writing the output is caught.
        bool out = !c.value;
        EXPECT_EQ(ParseBool(c.text, out), c.ok);
        // For refused text only the return value is checked, not what is left in the output.
        if (c.ok) {
            EXPECT_EQ(out, c.value);
        }
    }
}

}  // namespace
}  // namespace kw

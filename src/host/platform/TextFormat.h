#pragma once
// Locale-independent number and string text for everything the game writes or reads back:
// trace lines, saved values, script arguments. Always the "C" conventions (decimal point,
// no digit grouping) whatever the process locale is.

#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

// The shortest text that reads back to the same float: the fewest significant digits, in
// plain or exponent notation, whichever is shorter: 1500.4f -> "1500.4", 3.0f -> "3",
// 20.0f -> "20", 100000.f -> "1e+05", 1e-7f -> "1e-07"; "inf", "-inf", "nan" for the rest.
std::string FormatFloat(float value);
// The same for a double (P = 1..17).
std::string FormatDouble(double value);
// Fixed notation with at most `decimals` decimals, trailing zeros and point dropped:
// (12.5, 3) -> "12.5", (20, 3) -> "20", (1.0 / 60, 3) -> "0.017"; never "-0".
std::string FormatTrimmed(double value, int decimals);

// A JSON string literal with its quotes: escapes \" \\ \n \t and other control characters
// as \u00xx; valid UTF-8 is copied as is, and each byte that is not part of a valid UTF-8
// sequence becomes U+FFFD, so the result is always valid JSON.
std::string QuoteJson(std::string_view text);
// The length (1..4) of the valid UTF-8 sequence starting at text[pos]; 0 for a byte that
// starts none (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
size_t Utf8SequenceLength(std::string_view text, size_t pos);

// Whole-text parses: no surrounding blanks, nothing left over, false leaves `out` untouched.
// Decimal or exponent notation, or inf/-inf/nan; false if beyond the float range (values
// too small for a float become 0 or a subnormal, as strtof gives them).
bool ParseFloat(std::string_view text, float& out);
// The same for a double (false beyond the double range).
bool ParseDouble(std::string_view text, double& out);
// Optional sign and decimal digits; false outside the int32 range.
bool ParseInt(std::string_view text, int32_t& out);
// "true"/"false" in any letter case, or "1"/"0".
bool ParseBool(std::string_view text, bool& out);

}  // namespace kw

/*
 * Formats numbers as text, parses them back, and quotes strings for JSON, all independently of the
 * process locale. Formatting prints through snprintf under a scoped switch to the "C" locale, and
 * the shortest form is found by reading candidates back with strtof or strtod. Floating-point
 * parsing checks the whole text against a narrow grammar before strtof or strtod converts it under
 * the same switch, so both directions agree on the decimal point. Nothing is kept between calls
 * except one locale object, created on first use.
 */
#include "host/platform/TextFormat.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace kw {
namespace {

// Switches this thread to the "C" locale for printf/strtod and back, so a process running
// under a comma-decimal locale still writes and reads "1.5".
class CLocaleScope {
public:
    // uselocale affects the calling thread alone, so other threads keep their locale. If newlocale
    // fails, previous_ is null and neither the constructor nor the destructor switches anything.
    CLocaleScope() {
        static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        previous_ = c ? uselocale(c) : static_cast<locale_t>(0);
    }
    ~CLocaleScope() {
        if (previous_) uselocale(previous_);
    }
    // A copy would restore the thread's locale a second time, possibly inside a newer scope.
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

// NaN is tested first because it compares false with 0 and would otherwise come out as "inf". Its
// sign is dropped.
template <class T>
std::string NonFinite(T value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

// snprintf returns the full length without the terminator, so 64 or more means the text was cut
// and must be printed again into n + 1 bytes. 1e300 in plain notation takes this path with its 301
// characters.
std::string Printf(const char* format, int precision, double value) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, format, precision, value);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, precision, value);
    big.resize(static_cast<size_t>(n));
    return big;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Folds ASCII letters only, so the result does not depend on the locale as tolower's would.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// [sign] digits [. digits] [e [sign] digits] with at least one mantissa digit, or
// [sign] inf/infinity/nan. Narrower than strtof, which also takes blanks and hex.
bool IsFloatSyntax(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::string_view rest = t.substr(i);
    // The word must be all that follows the sign, so "nan(1)" fails here although strtod accepts
    // it.
    if (EqualsNoCase(rest, "inf") || EqualsNoCase(rest, "infinity") || EqualsNoCase(rest, "nan")) {
        return true;
    }
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    }
    // Digits before and after the point count together: "5." and ".5" pass, "." does not.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

}  // namespace

namespace {

// The fewest significant digits that read back to the same value, written in whichever of
// plain and exponent notation is shorter (plain on a tie): 20 → "20", 1500.4 → "1500.4",
// 100000 → "1e+05", 1e-07 → "1e-07".
template <class T, class Read>
std::string Shortest(T value, int maxDigits, Read read) {
    // Stays active for the whole search, because the read callback needs the decimal point that
    // Printf writes.
    CLocaleScope scope;
    int digits = 1;
    std::string sci;
    // For 1500.4f, one to four digits read back as 2000 or 1500; the fifth gives "1.5004e+03",
    // which matches, so digits ends at 5.
    for (; digits <= maxDigits; ++digits) {
        sci = Printf("%.*e", digits - 1, static_cast<double>(value));
        if (read(sci.c_str()) == value) break;
    }
    int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
    // Keeps the same significant digits in plain notation: with 5 digits and exponent 3, 5 - 1 - 3
    // leaves one decimal, "1500.4". Large round values would go negative, hence the floor of 0.
    std::string plain =
        Printf("%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    // %e keeps trailing zeros of the mantissa ("1.50e+03"); drop them.
    std::string mantissa = sci.substr(0, sci.find('e'));
    // A one-digit mantissa has no point and must be left alone: stripping zeros from "0" would
    // empty the string.
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    sci = mantissa + sci.substr(sci.find('e'));
    if (read(plain.c_str()) != value) return sci;
    // 10000 ties at five characters and stays "10000"; 100000 is one character longer than "1e+05"
    // and loses.
    return plain.size() <= sci.size() ? plain : sci;
}

}  // namespace

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    return Shortest(value, 9, [](const char* t) { return std::strtof(t, nullptr); });
}

// Seventeen significant digits are enough to identify any double.
std::string FormatDouble(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    return Shortest(value, 17, [](const char* t) { return std::strtod(t, nullptr); });
}

std::string FormatTrimmed(double value, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    CLocaleScope scope;
    std::string text = Printf("%.*f", decimals < 0 ? 0 : decimals, value);
    // Without a point the zeros are significant: (20, 0) gives "20" and must not shrink to "2".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // Small negatives round to this: (-0.0004, 3) prints "-0.000", which trims to "-0".
    if (text == "-0") text = "0";
    return text;
}

size_t Utf8SequenceLength(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    const auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(pos);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past
    // U+10FFFF; later bytes are plain continuation bytes.
    unsigned char low = 0x80, high = 0xbf;
    // Leads 0xc0 and 0xc1 could only begin overlong forms, so they fall through to the final else
    // and return 0, as do stray continuation bytes.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end of a cut sequence.
    if (pos + length > text.size()) return 0;
    if (at(pos + 1) < low || at(pos + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (at(pos + i) < 0x80 || at(pos + i) > 0xbf) return 0;
    }
    return length;
}

std::string QuoteJson(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xf];
                    out += kHex[c & 0xf];
                } else if (static_cast<unsigned char>(c) >= 0x80) {
                    // JSON text is UTF-8: a byte that starts no valid sequence becomes U+FFFD,
                    // so a reader never rejects the line.
                    const size_t length = Utf8SequenceLength(text, i);
                    if (length == 0) {
                        out += "\xef\xbf\xbd";
                        ++i;
                    } else {
                        out.append(text.substr(i, length));
                        i += length;
                    }
                    // i has already moved past the sequence or bad byte, so the shared ++i below
                    // must be skipped.
                    continue;
                } else {
                    out += c;
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

// The syntax check keeps out what strtof would take but this format does not, such as leading
// blanks and hex. out is assigned only after every check has passed.
bool ParseFloat(std::string_view text, float& out) {
    if (!IsFloatSyntax(text)) return false;
    std::string copy(text);  // strtof needs a terminated string
    CLocaleScope scope;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE could
    // reject a written "inf". With it cleared, "inf" passes and "1e39" fails.
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // ERANGE is also set for results that merely lose precision near zero; only an
    // overflow to infinity is out of range.
    if (errno == ERANGE && std::isinf(value)) return false;
    out = value;
    return true;
}

bool ParseDouble(std::string_view text, double& out) {
    if (!IsFloatSyntax(text)) return false;
    std::string copy(text);
    CLocaleScope scope;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // As in ParseFloat, overflow such as "1e400" fails while underflow is accepted.
    if (errno == ERANGE && std::isinf(value)) return false;
    out = value;
    return true;
}

bool ParseInt(std::string_view text, int32_t& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes '-' but not '+'.
    if (first != last && *first == '+') {
        ++first;
        // Stops "+-5", which from_chars would otherwise read as -5 once the plus is skipped.
        if (first == last || !IsDigit(*first)) return false;
    }
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Empty text and values such as 2147483648 set ec; "12x" leaves ptr short of last.
    if (ec != std::errc() || ptr != last) return false;
    out = value;
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    // The digits must match exactly, so "01" and " 1" are refused.
    if (EqualsNoCase(text, "true") || text == "1") {
        out = true;
        return true;
    }
    if (EqualsNoCase(text, "false") || text == "0") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace kw

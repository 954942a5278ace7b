// The XML Schema spellings of numbers, booleans and dates.
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/io/xml_element.h"

namespace engine {

// ---- Numbers ------------------------------------------------------------------------------------

namespace {

// Formats the shortest round-trip digits the way the XML Schema writers of the stored forms do.
template <class T>
std::string FormatRoundTrip(T value, int precision) {
    // NaN and the infinities have to leave first, because the steps below split the text at its
    // exponent letter and these values have none.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buffer[64];
    // With no precision argument, to_chars writes the fewest digits that read back as the same
    // value, so 123.45 arrives here as "1.2345e+02".
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(written.ptr - buffer));
    std::string out;
    if (!sci.empty() && sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    std::string digits;
    // Dropping the point leaves the bare significant digits, "12345" for 123.45; the exponent
    // alone now says where the point belongs.
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::string_view exponentText = sci.substr(e + 1);
    // from_chars does not accept a leading plus, so with the sign left on, the exponent would stay
    // 0.
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // The minus sign is already in `out`, so negative zero comes out as "-0" and keeps its sign
    // when read back.
    if (digits == "0") return out + "0";

    // The decimal point sits `scale` digits into `digits` (0.d1d2... x 10^scale).
    const int scale = exponent + 1;
    const int count = static_cast<int>(digits.size());
    // `precision` sets how large a number may grow before it turns to exponent form, and does not
    // round. A value with more digits than that raises the limit to its own count, so a 17-digit
    // whole double is still written out in full.
    const int maxDigits = count > precision ? count : precision;
    // For a float with its limit of 9, 1e8 has scale 9 and is written "100000000", while 1e9 has
    // scale 10 and becomes "1E+09". At the small end 0.0001 has scale -3 and stays positional, and
    // 0.00001 becomes "1E-05".
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        char exponentBuffer[16];
        std::snprintf(exponentBuffer, sizeof(exponentBuffer), "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        out += exponentBuffer;
    } else if (scale <= 0) {
        out += "0.";
        // A scale of -3 puts three zeros after the point, so the digit "1" gives "0.0001".
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(scale - count), '0');
    } else {
        // The point falls inside the digits: "12345" with scale 3 gives "123.45".
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out += '.';
        out.append(digits, static_cast<std::size_t>(scale), std::string::npos);
    }
    return out;
}

// xsd:decimal-or-exponent form: sign, digits with an optional point, optional exponent.
bool IsXsdNumberLexical(std::string_view text) {
    // Digits are counted on both sides of the point together, so "5." and ".5" pass while "." and
    // the empty text fail. An exponent letter must be followed by at least one digit, and the scan
    // must reach the end of the text.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

// Reads what FormatRoundTrip writes, along with other valid spellings of a number. The special
// values are matched by exact case before the lexical check, which admits digits only. That check
// also keeps out the "inf" and "nan" spellings that from_chars would accept by itself.
template <class T>
std::optional<T> ParseRoundTrip(std::string_view text) {
    text = TrimXmlSpace(text);
    if (text == "INF" || text == "+INF") return std::numeric_limits<T>::infinity();
    if (text == "-INF") return -std::numeric_limits<T>::infinity();
    if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
    if (!IsXsdNumberLexical(text)) return std::nullopt;
    // The lexical check has proved the text non-empty, so front() is valid; the plus must go
    // because from_chars rejects it.
    if (text.front() == '+') text.remove_prefix(1);
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number outside the range of T gives no value instead of an infinity: "1e39" fails as a
    // float but parses as a double.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatXsdFloat(float value) {
    return FormatRoundTrip(value, 9);
}
std::string FormatXsdDouble(double value) {
    return FormatRoundTrip(value, 15);
}
std::optional<float> ParseXsdFloat(std::string_view text) {
    return ParseRoundTrip<float>(text);
}
std::optional<double> ParseXsdDouble(std::string_view text) {
    return ParseRoundTrip<double>(text);
}

// The match is case-sensitive, so "True" gives no value, which callers can tell apart from a
// parsed false.
std::optional<bool> ParseXsdBool(std::string_view text) {
    text = TrimXmlSpace(text);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

std::optional<std::int64_t> ParseXsdInt64(std::string_view text) {
    text = TrimXmlSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: `ec` reports overflow or a missing number, while the pointer test
    // catches trailing characters, since from_chars reads "12abc" as 12 and stops without an
    // error.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ParseXsdUInt64(std::string_view text) {
    text = TrimXmlSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // The emptiness test comes first because front() on an empty view is undefined. It also covers
    // a lone "+", which is empty once its sign is removed.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// ---- Dates --------------------------------------------------------------------------------------

std::string FormatXsdDate(std::chrono::year_month_day date) {
    // The zero padding gives the fixed columns that ParseXsdDate reads by position, as in
    // "0987-03-07". No time zone is written.
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::optional<std::chrono::year_month_day> ParseXsdDate(std::string_view text) {
    text = TrimXmlSpace(text);
    // Reads exactly `count` digits at a fixed offset and fails if the text ends too early. It
    // captures `text` by reference, so it works on whatever view `text` holds at the time of the
    // call.
    auto digitsAt = [&](std::size_t at, std::size_t count, int& value) {
        if (text.size() < at + count) return false;
        value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    // Years of more than four digits are valid XML Schema but no feed uses them.
    int year = 0;
    int month = 0;
    int day = 0;
    // The length test must stay ahead of the indexing of text[4] and text[7], which relies on the
    // short-circuit order.
    if (!digitsAt(0, 4, year) || text.size() < 10 || text[4] != '-' || !digitsAt(5, 2, month) ||
        text[7] != '-' || !digitsAt(8, 2, day)) {
        return std::nullopt;
    }
    const std::string_view zone = text.substr(10);
    // A zone offset such as "+05:30" is checked for form and then dropped: the result is the
    // calendar date as written, not shifted to UTC.
    if (!zone.empty() && zone != "Z") {
        int hours = 0;
        int minutes = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
        std::string_view saved = text;
        // digitsAt reads through `text`, so pointing it at the zone makes offsets 1 and 4 count
        // from the zone's sign.
        text = zone;
        const bool ok = digitsAt(1, 2, hours) && digitsAt(4, 2, minutes) && hours <= 14 && minutes <= 59;
        text = saved;
        if (!ok) return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Two digits allow month 13 or day 31 in April; ok() rejects these and knows leap years, so
    // 2023-02-29 gives no value.
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace engine

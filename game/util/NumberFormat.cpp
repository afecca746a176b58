/*
 * Turns a number into a sign and strings of decimal digits, reads the format into a Layout, then
 * rounds, pads, groups and joins the digits. Both Format overloads meet in FormatDigits, which
 * tries the letter formats first and falls back to the custom pattern; what neither accepts ends
 * in std::invalid_argument. Rounding and padding work on characters, so no binary arithmetic
 * disturbs them. NaN and the infinities return before their format is read.
 */
#include "game/util/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int MAX_PRECISION = 99;

// A number as sign and decimal digits, so rounding works on what a person would read.
struct Digits {
    // Held apart from the digits, so Assemble can drop it from a value that rounds to zero.
    bool negative = false;
    std::string integer;
    std::string fraction;
    // FromDouble leaves it false even for 3.0, so D refuses a double of any value.
    bool isInteger = false;
};

std::string ShortestFixed(double value) {
    char buffer[512];
    // A value that survives the trip through float is printed as a float: 0.1f widened to double
    // would read 0.10000000149011612. The longest fixed text of a double stays under 400
    // characters, so the buffer cannot run out.
    const float asFloat = static_cast<float>(value);
    const auto result = static_cast<double>(asFloat) == value
                            ? std::to_chars(buffer, buffer + sizeof buffer, asFloat, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

Digits FromDouble(double value) {
    Digits d;
    d.negative = std::signbit(value);
    const std::string text = ShortestFixed(std::fabs(value));
    const size_t point = text.find('.');
    d.integer = text.substr(0, point);
    d.fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    return d;
}

Digits FromInteger(int64_t value) {
    Digits d;
    d.negative = value < 0;
    // Through uint64 so the most negative value keeps its magnitude.
    const uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    d.integer = std::to_string(magnitude);
    d.isInteger = true;
    return d;
}

// 2.675 to two places drops the 5 and turns 67 into 68; the first dropped digit alone decides, as
// the sign is stored elsewhere. A carry moves left through the nines of the fraction and on into
// the integer.
void RoundTo(Digits& d, size_t places) {
    if (d.fraction.size() <= places) {
        d.fraction.append(places - d.fraction.size(), '0');
        return;
    }
    const bool up = d.fraction[places] >= '5';
    d.fraction.resize(places);
    if (!up) {
        return;
    }
    for (size_t i = d.fraction.size(); i-- > 0;) {
        if (d.fraction[i] != '9') {
            ++d.fraction[i];
            return;
        }
        d.fraction[i] = '0';
    }
    for (size_t i = d.integer.size(); i-- > 0;) {
        if (d.integer[i] != '9') {
            ++d.integer[i];
            return;
        }
        d.integer[i] = '0';
    }
    // Only an integer made of nothing but nines gets here: 999.5 to no places has become 000 and
    // needs this 1 to read 1000.
    d.integer.insert(d.integer.begin(), '1');
}

struct Separators {
    char point = '.';
    char group = ',';
};

// The locale's grouping sizes are not asked for; Grouped counts in threes whatever the provider.
Separators SeparatorsOf(const std::locale* provider) {
    if (!provider) {
        return {};
    }
    const auto& punct = std::use_facet<std::numpunct<char>>(*provider);
    return {punct.decimal_point(), punct.thousands_sep()};
}

std::string Grouped(const std::string& integer, char separator) {
    std::string out;
    for (size_t i = 0; i < integer.size(); ++i) {
        // Counted from the right: 1234567 gets separators before i = 1, with 6 digits left, and i
        // = 4, with 3 left.
        if (i > 0 && (integer.size() - i) % 3 == 0) {
            out += separator;
        }
        out += integer[i];
    }
    return out;
}

struct Layout {
    size_t minInteger = 1;
    size_t minFraction = 0;
    size_t maxFraction = 0;
    bool grouped = false;
};

std::string Assemble(Digits d, const Layout& layout, const Separators& separators) {
    RoundTo(d, layout.maxFraction);
    // 1.5 in "0.##" is padded to 50 by RoundTo and trimmed back to 5 here.
    while (d.fraction.size() > layout.minFraction && d.fraction.back() == '0') {
        d.fraction.pop_back();
    }
    // A lone 0 vanishes here, so 0.5 in "#.##" gives .5; minInteger puts zeros back when the
    // format has them.
    const size_t firstDigit = d.integer.find_first_not_of('0');
    std::string integer = firstDigit == std::string::npos ? std::string() : d.integer.substr(firstDigit);
    if (integer.size() < layout.minInteger) {
        integer.insert(0, layout.minInteger - integer.size(), '0');
    }
    // Tested after rounding, so -0.001 in "0.00" loses its minus.
    const bool allZero = (integer + d.fraction).find_first_not_of('0') == std::string::npos;
    std::string out = d.negative && !allZero ? "-" : "";
    out += layout.grouped ? Grouped(integer, separators.group) : integer;
    if (!d.fraction.empty()) {
        out += separators.point;
        out += d.fraction;
    }
    return out;
}

[[noreturn]] void Reject(std::string_view format, const char* why) {
    throw std::invalid_argument("number format '" + std::string(format) + "' " + why);
}

// "F2", "N", "D4": a letter and up to two digits.
bool ParseStandard(std::string_view format, const Digits& d, Layout& layout) {
    // An empty format reads as a space and returns before substr(1), which would throw
    // std::out_of_range on it.
    const char kind =
        static_cast<char>(std::toupper(static_cast<unsigned char>(format.empty() ? ' ' : format[0])));
    if (kind != 'F' && kind != 'N' && kind != 'D') {
        return false;
    }
    const std::string_view digits = format.substr(1);
    if (digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    int precision = -1;
    if (!digits.empty()) {
        std::from_chars(digits.data(), digits.data() + digits.size(), precision);
    }
    if (kind == 'D') {
        if (!d.isInteger) {
            Reject(format, "takes whole numbers only");
        }
        // D and D0 both keep one digit, so zero still prints as 0.
        layout.minInteger = static_cast<size_t>(std::max(precision, 1));
        return true;
    }
    const size_t places = static_cast<size_t>(precision < 0 ? 2 : std::min(precision, MAX_PRECISION));
    layout.minFraction = layout.maxFraction = places;
    layout.grouped = kind == 'N';
    return true;
}

void ParseCustom(std::string_view format, Layout& layout) {
    if (format.find_first_not_of("0#.,") != std::string_view::npos) {
        Reject(format, "is not supported (use F, N, D or a pattern of 0 # . ,)");
    }
    if (format.find_first_of("0#") == std::string_view::npos ||
        std::count(format.begin(), format.end(), '.') > 1) {
        Reject(format, "needs digit places and at most one '.'");
    }
    const size_t point = format.find('.');
    const std::string_view integer = format.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : format.substr(point + 1);
    if (fraction.find(',') != std::string_view::npos || (!integer.empty() && integer.back() == ',')) {
        Reject(format, "may have ',' only between integer digits");
    }
    // Without a 0 among the integer places, as in "#", the value 0 gives an empty text.
    layout.minInteger = static_cast<size_t>(std::count(integer.begin(), integer.end(), '0'));
    layout.grouped = integer.find(',') != std::string_view::npos;
    // Places up to the last 0 are fixed: "0.0#" gives one or two decimals, "0.#0" exactly two.
    const size_t lastZero = fraction.rfind('0');
    layout.minFraction = lastZero == std::string_view::npos ? 0 : lastZero + 1;
    layout.maxFraction = fraction.size();
}

std::string FormatDigits(const Digits& d, std::string_view format, const std::locale* provider) {
    Layout layout;
    if (!ParseStandard(format, d, layout)) {
        ParseCustom(format, layout);
    }
    return Assemble(d, layout, SeparatorsOf(provider));
}

} // namespace

std::string NumberFormat::Format(double value, std::string_view format, const std::locale* provider) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    return FormatDigits(FromDouble(value), format, provider);
}

std::string NumberFormat::Format(int64_t value, std::string_view format, const std::locale* provider) {
    return FormatDigits(FromInteger(value), format, provider);
}

std::string NumberFormat::Plain(double value) {
    if (!std::isfinite(value)) {
        return Format(value, "0");
    }
    return ShortestFixed(value);
}

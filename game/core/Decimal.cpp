/*
 * Does exact decimal arithmetic on a 96-bit mantissa, a scale and a sign. Operands are widened to
 * 384 bits, brought to a common scale with powers of ten where needed, combined there, and
 * narrowed again by Fit, the one place that rounds. When Fit gives nothing, the operators hold the
 * result at the limit through Saturated, whereas Parse refuses the text. Floating values take the
 * same road by way of their shortest text and Parse. The private constructor trusts its mantissa
 * and scale to be in range, so new results should come from Fit or from operands already in range.
 */
#include "game/core/Decimal.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <utility>

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr U128 MAX_MANTISSA = (U128{1} << 96) - 1;
constexpr int MAX_DIGITS = 29; // digits of MAX_MANTISSA
// Division works one place beyond the largest scale, so the quotient needs 10^(29 + 28).
constexpr int MAX_POWER = Decimal::MAX_SCALE + 1 + Decimal::MAX_SCALE;

// Unsigned intermediate wide enough for a 96-bit mantissa times 10^MAX_POWER (under 2^286).
struct Wide {
    // Six 64-bit limbs, lowest first, give 384 bits.
    static constexpr int LIMBS = 6;
    std::array<std::uint64_t, LIMBS> limbs{};
};

Wide ToWide(U128 value) {
    Wide w;
    w.limbs[0] = static_cast<std::uint64_t>(value);
    w.limbs[1] = static_cast<std::uint64_t>(value >> 64);
    return w;
}

// Reads the two lowest limbs only, so the value must be below 2^128. Fit calls it after comparing
// with the 96-bit maximum.
U128 ToU128(const Wide& w) {
    return (U128{w.limbs[1]} << 64) | w.limbs[0];
}

bool IsZero(const Wide& w) {
    return std::all_of(w.limbs.begin(), w.limbs.end(), [](std::uint64_t limb) { return limb == 0; });
}

int Compare(const Wide& a, const Wide& b) {
    // The highest limb that differs decides, so the walk starts at the top.
    for (int i = Wide::LIMBS - 1; i >= 0; --i) {
        if (a.limbs[i] != b.limbs[i]) {
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
        }
    }
    return 0;
}

Wide Add(const Wide& a, const Wide& b) {
    Wide sum;
    U128 carry = 0;
    for (int i = 0; i < Wide::LIMBS; ++i) {
        // The sum is formed in 128 bits, so the carry out of a limb survives in the upper half
        // until the shift brings it down for the next one. A carry out of the top limb is lost.
        carry += U128{a.limbs[i]} + b.limbs[i];
        sum.limbs[i] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    return sum;
}

// Requires a >= b.
Wide Subtract(const Wide& a, const Wide& b) {
    Wide difference;
    std::uint64_t borrow = 0;
    for (int i = 0; i < Wide::LIMBS; ++i) {
        // Widened before the borrow is added, because a limb with all bits set plus 1 would wrap
        // to 0 in 64 bits.
        U128 subtrahend = U128{b.limbs[i]} + borrow;
        borrow = U128{a.limbs[i]} < subtrahend ? 1 : 0;
        // A borrow adds 2^64 to this limb, which keeps the difference from going below zero; the
        // next limb pays it back as 1.
        difference.limbs[i] = static_cast<std::uint64_t>((U128{borrow} << 64) + a.limbs[i] - subtrahend);
    }
    return difference;
}

// Callers keep products below 2^384; the top is dropped, not detected.
Wide Multiply(const Wide& a, const Wide& b) {
    Wide product;
    for (int i = 0; i < Wide::LIMBS; ++i) {
        U128 carry = 0;
        for (int j = 0; i + j < Wide::LIMBS; ++j) {
            // This cannot overflow: the largest product, (2^64 - 1)^2, plus a full limb and a full
            // carry comes to exactly 2^128 - 1.
            carry += U128{a.limbs[i]} * b.limbs[j] + product.limbs[i + j];
            product.limbs[i + j] = static_cast<std::uint64_t>(carry);
            carry >>= 64;
        }
    }
    return product;
}

// Shift-and-subtract long division: only rounding and the division operator need it.
std::pair<Wide, Wide> DivMod(const Wide& dividend, const Wide& divisor) {
    // The divisor must not be zero; operator/ deals with that case before calling. Seven divided
    // by two brings down the bits 1, 1, 1: the remainder goes 1, then 3 less 2, then 3 less 2,
    // which leaves quotient 3 and remainder 1.
    Wide quotient;
    Wide remainder;
    int top = Wide::LIMBS - 1;
    // Skips empty upper limbs to save 64 rounds each, but keeps limb 0 so that a zero dividend
    // still works.
    while (top > 0 && dividend.limbs[top] == 0) {
        --top;
    }
    for (int bit = top * 64 + 63; bit >= 0; --bit) {
        // Shifts from the top limb down, so each limb takes the high bit of its lower neighbour
        // before that neighbour changes.
        for (int i = Wide::LIMBS - 1; i > 0; --i) {
            remainder.limbs[i] = (remainder.limbs[i] << 1) | (remainder.limbs[i - 1] >> 63);
        }
        remainder.limbs[0] = (remainder.limbs[0] << 1) | ((dividend.limbs[bit / 64] >> (bit % 64)) & 1);
        if (Compare(remainder, divisor) >= 0) {
            remainder = Subtract(remainder, divisor);
            quotient.limbs[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    return {quotient, remainder};
}

// The table is built once, on first use. The exponent is not checked and must lie between 0 and
// MAX_POWER.
const Wide& Pow10(int exponent) {
    static const auto table = [] {
        std::array<Wide, MAX_POWER + 1> powers;
        powers[0] = ToWide(1);
        for (int i = 1; i <= MAX_POWER; ++i) {
            powers[i] = Multiply(powers[i - 1], ToWide(10));
        }
        return powers;
    }();
    return table[exponent];
}

// A mantissa of at most 96 bits with the scale that belongs to it, as the private constructor
// needs them.
struct Fitted {
    U128 mantissa;
    int scale;
};

// Rounds value / 10^scale half to even until the mantissa fits 96 bits and the scale is at most 28. `sticky`
// says that something nonzero lies below the last digit of value; callers set it only with a scale above 28,
// so at least one digit is always dropped and the tie test sees it. Nothing when the whole part does not fit.
std::optional<Fitted> Fit(const Wide& value, int scale, bool sticky) {
    const Wide max = ToWide(MAX_MANTISSA);
    // Each attempt divides the original value again rather than the last quotient, so the result
    // is rounded only once. Going digit by digit from the smallest allowed drop keeps as many
    // decimal places as fit.
    for (int drop = std::max(0, scale - Decimal::MAX_SCALE); drop <= scale; ++drop) {
        if (drop == 0) {
            if (Compare(value, max) <= 0) {
                return Fitted{ToU128(value), scale};
            }
            continue;
        }
        auto [quotient, remainder] = DivMod(value, Pow10(drop));
        const int half = Compare(Add(remainder, remainder), Pow10(drop));
        // Dropping the last digit of 25 is a tie and gives the even 2, and 35 gives 4. With sticky
        // set, 25 really stands for a little more than 25 and goes up to 3.
        if (half > 0 || (half == 0 && (sticky || (quotient.limbs[0] & 1) != 0))) {
            quotient = Add(quotient, ToWide(1));
        }
        // Tested after rounding, since the added 1 can push a quotient just past the maximum; the
        // next round then drops one more digit.
        if (Compare(quotient, max) <= 0) {
            return Fitted{ToU128(quotient), scale - drop};
        }
    }
    return std::nullopt;
}

// Beyond the range a result is held at the limit of its sign: cash near the maximum must not abort the game.
Decimal Saturated(bool negative, const char* what) {
    const Decimal limit = negative ? Decimal::Min() : Decimal::Max();
    engine::Log().warn("Decimal {} leaves the range; held at {}", what, limit.ToString());
    return limit;
}

// Meant for scales of 0 to 28: 10^28 is below 2^94, so the narrowing loses nothing.
U128 SmallPow10(int exponent) {
    return ToU128(Pow10(exponent));
}

// The shortest text that reads back as the same value, written out without an exponent.
template <typename Floating> std::string ShortestPlainText(Floating value) {
    // Scientific notation, since fixed notation of a large value spells out all of its binary digits.
    std::array<char, 64> buffer;
    // The value must be finite, as the steps below look for an exponent. 123.45 arrives as
    // "1.2345e+02", which gives digits "12345" and exponent 2, so three whole digits and "123.45".
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer.data(), end - buffer.data());
    const auto e = scientific.find('e');
    int exponent = 0;
    // The plus sign is stepped over because std::from_chars does not accept one.
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), end, exponent);

    std::string text = scientific[0] == '-' ? "-" : "";
    std::string digits;
    for (char c : scientific.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    const int wholeDigits = exponent + 1;
    if (wholeDigits <= 0) {
        // 0.05 has digits "5" and exponent -2, so wholeDigits is -1 and one zero goes between the
        // point and the 5.
        text += "0." + std::string(-wholeDigits, '0') + digits;
    } else if (wholeDigits >= static_cast<int>(digits.size())) {
        // 60000 has the single digit "6" and exponent 4, so four zeros are appended.
        text += digits + std::string(wholeDigits - digits.size(), '0');
    } else {
        text += digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
    }
    return text;
}

} // namespace

// Clearing the sign of a zero mantissa here lets the operators pass any sign along and still never
// make a negative zero.
Decimal::Decimal(Mantissa mantissa, int scale, bool negative)
    : mantissa_(mantissa), scale_(static_cast<std::uint8_t>(scale)), negative_(negative && mantissa != 0) {}

namespace {
template <typename Floating> Decimal FromFloating(Floating value) {
    if (std::isnan(value)) {
        engine::Log().warn("Decimal cannot hold NaN; it reads as 0");
        return Decimal{};
    }
    // This bound is what allows the unchecked dereference below: under 2^96 the whole part fits
    // the mantissa, so Parse does not refuse the text.
    if (!std::isfinite(value) || std::fabs(static_cast<double>(value)) >= 0x1p96) {
        return Saturated(value < 0, ("conversion of " + std::to_string(value)).c_str());
    }
    return *Decimal::Parse(ShortestPlainText(value));
}
} // namespace

// Rounding can leave zeros behind: 1e-30 comes back from Parse as 0 with 28 decimal places and is
// trimmed to a plain 0.
Decimal::Decimal(double value) : Decimal(FromFloating(value).WithoutTrailingZeros()) {}

Decimal::Decimal(float value) : Decimal(FromFloating(value).WithoutTrailingZeros()) {}

// Arithmetic results carry no trailing fractional zeros.
Decimal Decimal::WithoutTrailingZeros() const {
    Decimal result = *this;
    // Stopping at scale 0 protects the zeros of whole amounts: 150 at scale 2 becomes 15 at scale
    // 1, while 60000 at scale 0 stays as it is.
    while (result.scale_ > 0 && result.mantissa_ % 10 == 0) {
        result.mantissa_ /= 10;
        --result.scale_;
    }
    return result;
}

Decimal Decimal::Max() {
    return Decimal(MAX_MANTISSA, 0, false);
}

Decimal Decimal::Min() {
    return Decimal(MAX_MANTISSA, 0, true);
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    constexpr std::string_view WHITESPACE = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(WHITESPACE);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(WHITESPACE) - first + 1);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Wide digits;
    int wholeDigits = 0;
    int scale = 0;
    bool sticky = false;
    bool anyDigit = false;
    bool pointSeen = false;
    for (char c : text) {
        if (c == '.' && !pointSeen) {
            pointSeen = true;
            continue;
        }
        // A second point ends up here too and makes the text invalid.
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        anyDigit = true;
        const int digit = c - '0';
        if (!pointSeen) {
            // Leading zeros do not count toward the digit limit, so a long zero-padded amount
            // still parses.
            if (IsZero(digits) && digit == 0) {
                continue;
            }
            // Stops before a long run of digits could outgrow the wide integer. 29 digits may
            // still exceed 96 bits, which Fit finds out below.
            if (++wholeDigits > MAX_DIGITS) {
                return std::nullopt;
            }
        } else if (scale > MAX_SCALE) {
            // One place beyond the largest scale is kept for rounding; the rest only breaks ties.
            sticky = sticky || digit != 0;
            continue;
        } else {
            ++scale;
        }
        digits = Add(Multiply(digits, ToWide(10)), ToWide(static_cast<U128>(digit)));
    }
    // Catches a lone sign or a lone point, which pass the loop without an error.
    if (!anyDigit) {
        return std::nullopt;
    }
    const auto fitted = Fit(digits, scale, sticky);
    if (!fitted) {
        return std::nullopt;
    }
    return Decimal(fitted->mantissa, fitted->scale, negative);
}

Decimal Decimal::ParseOrZero(std::string_view text) {
    if (auto value = Parse(text)) {
        return *value;
    }
    engine::Log().warn("'{}' is not a decimal amount; reading it as 0", text);
    return Decimal{};
}

std::string Decimal::ToString() const {
    std::string text;
    // Digits come out lowest first. The loop goes on until there are more digits than decimal
    // places, so mantissa 5 at scale 2 gives "500", then "50.0" with the point, and "0.05" once
    // reversed. A zero still prints one digit.
    for (Mantissa rest = mantissa_; rest != 0 || text.size() <= scale_; rest /= 10) {
        text.push_back(static_cast<char>('0' + static_cast<int>(rest % 10)));
    }
    if (scale_ > 0) {
        text.insert(text.begin() + scale_, '.');
    }
    if (negative_) {
        text.push_back('-');
    }
    std::reverse(text.begin(), text.end());
    return text;
}

double Decimal::ToDouble() const {
    // Through the text, so the result is the double nearest to the exact value.
    const std::string text = ToString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::int64_t Decimal::ToInt64() const {
    const Mantissa whole = mantissa_ / SmallPow10(scale_);
    // The negative side reaches one further, to 2^63.
    const Mantissa limit = negative_ ? Mantissa{1} << 63 : (Mantissa{1} << 63) - 1;
    if (whole > limit) {
        engine::Log().warn("Decimal {} does not fit in int64; held at its limit", ToString());
        return negative_ ? std::numeric_limits<std::int64_t>::min()
                         : std::numeric_limits<std::int64_t>::max();
    }
    // Negating in the unsigned type and then narrowing also gives the right result for -2^63,
    // whose magnitude has no positive int64.
    return negative_ ? static_cast<std::int64_t>(Mantissa{0} - whole) : static_cast<std::int64_t>(whole);
}

Decimal Decimal::Truncate() const {
    return Decimal(mantissa_ / SmallPow10(scale_), 0, negative_);
}

Decimal Decimal::Floor() const {
    const Decimal whole = Truncate();
    // Truncation moves negative fractions up, so they need one step down: -2.5 truncates to -2 and
    // floors to -3, while -2 stays.
    return negative_ && whole != *this ? whole - 1 : whole;
}

Decimal Decimal::operator-() const {
    return Decimal(mantissa_, scale_, !negative_);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    // Both mantissas are raised to the larger scale first: 1.5 + 0.25 becomes 150 + 25 at scale 2,
    // which is 1.75.
    const int scale = std::max(a.scale_, b.scale_);
    const Wide x = Multiply(ToWide(a.mantissa_), Pow10(scale - a.scale_));
    const Wide y = Multiply(ToWide(b.mantissa_), Pow10(scale - b.scale_));
    if (a.negative_ == b.negative_) {
        const auto sum = Fit(Add(x, y), scale, false);
        return sum ? Decimal(sum->mantissa, sum->scale, a.negative_).WithoutTrailingZeros()
                   : Saturated(a.negative_, "sum");
    }
    // A difference never grows beyond its larger operand, so it always fits.
    const bool xLarger = Compare(x, y) >= 0;
    const Fitted difference = *Fit(xLarger ? Subtract(x, y) : Subtract(y, x), scale, false);
    return Decimal(difference.mantissa, difference.scale, xLarger ? a.negative_ : b.negative_)
        .WithoutTrailingZeros();
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return a + -b;
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    const bool negative = a.negative_ != b.negative_;
    // Scales add up under multiplication: 1.5 * 0.2 is 15 * 2 at scale 2, so 0.30, trimmed to 0.3.
    // The scale can reach 56, which Fit brings back to 28 or less.
    const auto product = Fit(Multiply(ToWide(a.mantissa_), ToWide(b.mantissa_)), a.scale_ + b.scale_, false);
    return product ? Decimal(product->mantissa, product->scale, negative).WithoutTrailingZeros()
                   : Saturated(negative, "product");
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    const bool negative = a.negative_ != b.negative_;
    if (b.mantissa_ == 0) {
        if (a.mantissa_ == 0) {
            engine::Log().warn("Decimal 0 / 0; it gives 0");
            return Decimal{};
        }
        // The dividend's sign alone decides, as a zero divisor is never negative.
        return Saturated(a.negative_, "division by zero");
    }
    // The quotient at one place beyond the largest scale, the remainder as the tie breaker.
    const int scale = Decimal::MAX_SCALE + 1;
    // For 1 / 3 the dividend is 10^29; the quotient is 29 threes with remainder 1, and Fit rounds
    // the last three away to leave 28 decimal places.
    const Wide dividend = Multiply(ToWide(a.mantissa_), Pow10(scale - a.scale_ + b.scale_));
    const auto [quotient, remainder] = DivMod(dividend, ToWide(b.mantissa_));
    const auto result = Fit(quotient, scale, !IsZero(remainder));
    return result ? Decimal(result->mantissa, result->scale, negative).WithoutTrailingZeros()
                  : Saturated(negative, "quotient");
}

std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // Signs alone can decide because zero is never negative; otherwise 0 and -0 would compare as
    // different.
    if (a.negative_ != b.negative_) {
        return a.negative_ ? std::weak_ordering::less : std::weak_ordering::greater;
    }
    int magnitude = 0;
    if (a.scale_ == b.scale_) {
        magnitude = a.mantissa_ < b.mantissa_ ? -1 : a.mantissa_ > b.mantissa_ ? 1 : 0;
    } else {
        const int scale = std::max(a.scale_, b.scale_);
        magnitude = Compare(Multiply(ToWide(a.mantissa_), Pow10(scale - a.scale_)),
                            Multiply(ToWide(b.mantissa_), Pow10(scale - b.scale_)));
    }
    // Among negative values the larger magnitude is the smaller value: -2 against -1 has magnitude
    // 1 and order -1.
    const int order = a.negative_ ? -magnitude : magnitude;
    return order <=> 0;
}

std::ostream& operator<<(std::ostream& out, const Decimal& value) {
    return out << value.ToString();
}

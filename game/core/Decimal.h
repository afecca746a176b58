#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// An exact decimal amount with the range of a standard 128-bit decimal: a sign, a 96-bit unsigned mantissa
// and a scale of 0 to 28 decimal places, so about ±7.9e28. Cash lives in this type so that sums of whole
// amounts never pick up binary rounding.
//
// Scale: construction and Parse keep the scale they are given ("1.50" prints "1.50"). The results of + - * /
// are canonical: trailing fractional zeros are dropped, so a whole result prints as digits only ("60000",
// "-5"). Zero is never negative. Equality and ordering are by value (1.0 == 1).
//
// + - * are exact while the result fits in 28 decimal places; digits beyond that, or beyond the 96-bit
// mantissa, are rounded half to even. Division rounds half to even at the largest scale (at most 28) that
// fits. Nothing throws: a result whose whole part does not fit is held at Max() or Min() by its sign, a
// nonzero amount divided by zero likewise, and 0 / 0 gives 0; each is logged.
class Decimal {
public:
    static constexpr int MAX_SCALE = 28;

    constexpr Decimal() = default;

    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Decimal(T value) {
        if constexpr (std::is_signed_v<T>) {
            negative_ = value < 0;
            // Wraps to the magnitude even for the most negative value of T.
            mantissa_ = negative_ ? Mantissa{0} - static_cast<Mantissa>(value) : static_cast<Mantissa>(value);
        } else {
            mantissa_ = value;
        }
    }

    // The value of the shortest text that reads back as the same double (or float), rounded half to even to
    // 28 decimal places, trailing zeros dropped: Decimal(0.1) is exactly 0.1. Beyond the range (infinities
    // included) it is held at the limit of its sign; NaN gives 0. Both are logged.
    explicit Decimal(double value);
    explicit Decimal(float value);

    static Decimal Max();
    static Decimal Min();

    // Accepts surrounding whitespace, an optional sign, digits with an optional '.' and fraction (".5" and
    // "5." included). Fraction digits beyond what fits are rounded half to even; anything else, or a whole
    // part out of range, gives nothing.
    static std::optional<Decimal> Parse(std::string_view text);
    // A stored text that does not parse reads as 0 (and is logged).
    static Decimal ParseOrZero(std::string_view text);

    // Digits, with a '.' and exactly Scale() fraction digits when the scale is not 0; '-' for negative
    // values.
    std::string ToString() const;
    double ToDouble() const;
    // Drops the fraction; outside the range of int64 it is held at int64's limit (and logged).
    std::int64_t ToInt64() const;

    int Scale() const { return scale_; }
    Decimal Truncate() const;
    Decimal Floor() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }
    // Weak, not strong: 1.0 and 1 are equivalent but print differently.
    friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b);

    friend std::ostream& operator<<(std::ostream& out, const Decimal& value);

private:
    __extension__ typedef unsigned __int128 Mantissa;

    Decimal(Mantissa mantissa, int scale, bool negative);
    Decimal WithoutTrailingZeros() const;

    Mantissa mantissa_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;
};

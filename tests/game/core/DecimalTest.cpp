/*
 * Pins down the decimal type used for money: a 96-bit whole mantissa with up to 28 fraction
 * digits. Parsing refuses text that is malformed or out of range, whereas arithmetic and
 * floating-point conversion hold such results at the limits and log them. Digits that do not fit
 * are rounded half to even. Tables with exact expected text come first, then random trials check
 * that printing, parsing and arithmetic agree with one another. Many checks compare text because
 * equality ignores scale, so 1.50 and 1.5 would pass as the same.
 */
#include "game/core/Decimal.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Parses a literal for the tests. A bad literal is reported as a failure and becomes zero, so the
// caller goes on without reading an empty optional.
Decimal D(std::string_view text) {
    auto value = Decimal::Parse(text);
    EXPECT_TRUE(value.has_value()) << "test literal does not parse: " << text;
    return value.value_or(Decimal{});
}

// This is 2^96 - 1, the largest mantissa. It has 29 digits, so every 28-digit number fits but only
// some 29-digit ones do.
const std::string MAX_TEXT = "79228162514264337593543950335";

struct PrintCase {
    std::string text;
    std::string printed;
};

TEST(DecimalTest, ParsesAndPrintsKeepingTheWrittenScale) {
    // Leading zeros do not use up precision, and a zero never prints a minus sign. The ties show
    // the even rule at the 28th place: a last digit of 0 followed by 5 stays 0, while 1 followed
    // by 5 becomes 2. Anything non-zero after the 5 makes it more than half, so it rounds up. When
    // the whole part already fills the mantissa, the same rule acts on the units: ...334.5 stays
    // ...334.
    const PrintCase cases[] = {
        {"60000", "60000"},
        {"-5", "-5"},
        {"+7", "7"},
        {" \t42\r\n", "42"},
        {"1.50", "1.50"},
        {"007", "7"},
        {"000000000000000000000000000000000001", "1"},
        {".5", "0.5"},
        {"5.", "5"},
        {"-0", "0"},
        {"-0.00", "0.00"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {MAX_TEXT, MAX_TEXT},
        {"-" + MAX_TEXT, "-" + MAX_TEXT},
        {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
        // Fraction digits beyond what fits round half to even.
        {"1.00000000000000000000000000005", "1.0000000000000000000000000000"},
        {"1.00000000000000000000000000015", "1.0000000000000000000000000002"},
        {"1.000000000000000000000000000050001", "1.0000000000000000000000000001"},
        {"0.00000000000000000000000000004", "0.0000000000000000000000000000"},
        {"79228162514264337593543950334.5", "79228162514264337593543950334"},
        // Rounding up at one place would need 2^96, so the last fraction digit goes too.
        {"7922816251426433759354395033.55", "7922816251426433759354395034"},
    };
    for (const auto& c : cases) {
        auto value = Decimal::Parse(c.text);
        // Must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(value->ToString(), c.printed) << c.text;
    }
}

TEST(DecimalTest, RejectsTextThatIsNotAPlainDecimalInRange) {
    // The explicit length keeps the NUL character in the string; built from the bare literal it
    // would be just "1" and parse. The last case is a tie on an odd digit, so it rounds to 2^96,
    // while ...334.5 rounds down and is accepted.
    const std::string cases[] = {
        "",
        "   ",
        "abc",
        "1e5",
        "1.2.3",
        "+",
        "-",
        ".",
        "-.",
        "--1",
        "+-1",
        "- 1",
        "1 000",
        "1,5",
        "0x10",
        "inf",
        "nan",
        "5-",
        "12a",
        std::string("1\0", 2),
        "79228162514264337593543950336",   // one above the largest mantissa
        "100000000000000000000000000000",  // 30 whole digits
        "-79228162514264337593543950336",  // one below the smallest
        "79228162514264337593543950335.5", // rounds up out of range
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(Decimal::Parse(text).has_value()) << '"' << text << '"';
    }
}

TEST(DecimalTest, StoredTextThatDoesNotParseReadsAsZeroAndIsLogged) {
    engine::LogCapture log;
    EXPECT_EQ(Decimal::ParseOrZero("12abc").ToString(), "0");
    EXPECT_TRUE(log.Contains("12abc"));
    EXPECT_EQ(Decimal::ParseOrZero("").ToString(), "0");
    EXPECT_EQ(Decimal::ParseOrZero("1e5").ToString(), "0");
    EXPECT_EQ(Decimal::ParseOrZero(MAX_TEXT + "0").ToString(), "0");

    // Drops the lines logged by the failures above; otherwise the check that good text logs
    // nothing could not pass.
    log.Clear();
    EXPECT_EQ(Decimal::ParseOrZero(" 60000 ").ToString(), "60000");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(DecimalTest, ConstructsExactlyFromIntegers) {
    EXPECT_EQ(Decimal().ToString(), "0");
    // The smallest signed values have no positive counterpart in their own type, so their
    // magnitude cannot come from a plain negation in that type.
    EXPECT_EQ(Decimal(std::numeric_limits<std::int32_t>::min()).ToString(), "-2147483648");
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::max()).ToString(), "9223372036854775807");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToInt64(),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Decimal::Max().ToString(), MAX_TEXT);
    EXPECT_EQ(Decimal::Min().ToString(), "-" + MAX_TEXT);
}

// The result is compared as printed text, so its scale matters as well as its value.
struct ArithmeticCase {
    std::string a;
    char op;
    std::string b;
    std::string result;
};

Decimal Apply(const Decimal& a, char op, const Decimal& b) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    // Any other character divides, so a mistyped operator in the table would show up as a wrong
    // quotient.
    default:
        return a / b;
    }
}

TEST(DecimalTest, ArithmeticIsExactAndWholeResultsPrintAsDigits) {
    // Whole results lose their fraction zeros: 1.50 + 1.50 prints 3, not 3.00. Rounding to even
    // also applies at the smallest unit: half of one unit becomes 0, and half of three units, 1.5,
    // becomes 2. Precision follows the size of the number, so 100 / 7 keeps 27 fraction digits
    // beside its two whole ones. 1 / MAX_TEXT is about 1.3e-29, less than half a unit, and so
    // becomes 0.
    const ArithmeticCase cases[] = {
        {"60000", '+', "1000", "61000"},
        {"5", '-', "8", "-3"},
        {"-5", '-', "-8", "3"},
        {"-0.5", '+', "0.5", "0"},
        {"1.50", '+', "1.50", "3"},
        {"0.1", '+', "0.2", "0.3"},
        {"1", '-', "0.0000000000000000000000000001", "0.9999999999999999999999999999"},
        // Carries and borrows across the 64-bit boundary.
        {"18446744073709551615", '+', "1", "18446744073709551616"},
        {"18446744073709551616", '-', "1", "18446744073709551615"},
        {"-18446744073709551616", '+', "18446744073709551617", "1"},
        {"4294967296", '*', "4294967296", "18446744073709551616"},
        {"18446744073709551615", '*', "4294967295", "79228162495817593515539431425"},
        {MAX_TEXT, '-', MAX_TEXT, "0"},
        {MAX_TEXT, '+', "0.4", MAX_TEXT},
        {"79228162514264337593543950334", '+', "0.5", "79228162514264337593543950334"},
        {"1.25", '*', "4", "5"},
        {"1.5", '*', "1.5", "2.25"},
        {"-3", '*', "0", "0"},
        {"55555", '*', "15", "833325"},
        {"0.0000000000000000000000000001", '*', "0.5", "0"},
        {"0.0000000000000000000000000003", '*', "0.5", "0.0000000000000000000000000002"},
        {"1.2345678901234567890123456789", '*', "1.2345678901234567890123456789",
         "1.5241578753238836750495351563"},
        // Needs the full 192-bit product.
        {"7.9228162514264337593543950335", '*', "7.9228162514264337593543950335",
         "62.77101735386680763835789423"},
        {"10", '/', "2", "5"},
        {"10", '/', "4", "2.5"},
        {"833325", '/', "100", "8333.25"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"-2", '/', "3", "-0.6666666666666666666666666667"},
        {"1", '/', "7", "0.1428571428571428571428571429"},
        {"100", '/', "7", "14.285714285714285714285714286"},
        {"0.0000000000000000000000000001", '/', "2", "0"},
        {"0.0000000000000000000000000003", '/', "2", "0.0000000000000000000000000002"},
        {MAX_TEXT, '/', "10", "7922816251426433759354395033.5"},
        {MAX_TEXT, '/', "3", "26409387504754779197847983445"},
        {MAX_TEXT, '/', "1", MAX_TEXT},
        {"1", '/', MAX_TEXT, "0"},
        {"0.5", '/', "0.25", "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Apply(D(c.a), c.op, D(c.b)).ToString(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(DecimalTest, MixesWithIntegersLikeCashDoes) {
    Decimal cash = 60000;
    cash -= 50000;
    cash += 1000;
    EXPECT_EQ(cash, 11000);
    EXPECT_EQ((1000 + cash).ToString(), "12000");
    const int salePrice = 7000;
    const int percentage = 15;
    // Multiplies before dividing: 11000 * 15 = 165000, and / 100 gives 1650.
    EXPECT_EQ(cash * percentage / 100, D("1650"));
    EXPECT_EQ(-cash, -11000);
    // Negation keeps the written scale, unlike a sum, and gives zero no sign.
    EXPECT_EQ((-D("1.50")).ToString(), "-1.50");
    EXPECT_EQ((-Decimal()).ToString(), "0");
    EXPECT_TRUE(cash > salePrice);
    EXPECT_TRUE(cash >= 0);
}

TEST(DecimalTest, ResultsBeyondTheRangeAreHeldAtTheLimitAndLogged) {
    const Decimal max = Decimal::Max();
    const Decimal min = Decimal::Min();
    constexpr double INF = std::numeric_limits<double>::infinity();
    struct Case {
        // Held as a function so that the operation runs inside the loop, while that case's log
        // capture exists. A plain value would be computed, and logged, when the table is built.
        std::function<Decimal()> operation;
        Decimal expected;
    };
    // Adding 0.5 to the maximum is a tie on an odd digit, so it rounds up to 2^96 and overflows,
    // whereas adding 0.4 rounds back down and stays in range. Division by zero goes to the limit
    // that matches the sign of the dividend. 0 / 0 and NaN have no direction, so they become zero.
    const Case cases[] = {
        {[&] { return max + 1; }, max},
        {[&] { return min - 1; }, min},
        {[&] { return max * 2; }, max},
        {[&] { return max * -2; }, min},
        {[&] { return max + D("0.5"); }, max},
        {[&] { return max / D("0.5"); }, max},
        {[&] { return min / D("0.5"); }, min},
        {[] { return D("18446744073709551616") * D("18446744073709551616"); }, max},
        {[] { return Decimal(1) / 0; }, max},
        {[] { return Decimal(-1) / 0; }, min},
        {[] { return Decimal(0) / 0; }, Decimal{}},
        {[] { return Decimal{1e30}; }, max},
        {[] { return Decimal{0x1p96}; }, max},
        {[] { return Decimal{INF}; }, max},
        {[] { return Decimal{-std::numeric_limits<float>::infinity()}; }, min},
        {[] { return Decimal{std::numeric_limits<double>::quiet_NaN()}; }, Decimal{}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A new capture for each case keeps one case's log lines from satisfying the check of the
        // next.
        engine::LogCapture log;
        EXPECT_EQ(cases[i].operation(), cases[i].expected) << "case " << i;
        EXPECT_FALSE(log.Lines().empty()) << "case " << i;
    }
    // The subtraction that follows a held sum still works from the limit.
    EXPECT_EQ(max + 1 - 1, max - 1);
}

TEST(DecimalTest, WholeNumbersBeyondInt64AreHeldAtItsLimits) {
    // The first two values lie one step outside the 64-bit range on either side. The third is
    // exactly the lower limit and converts without being held.
    EXPECT_EQ(D("9223372036854775808").ToInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(D("-9223372036854775809").ToInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(D("-9223372036854775808").ToInt64(), std::numeric_limits<int64_t>::min());
}

struct OrderCase {
    std::string a;
    std::string b;
    // Negative when a is less than b, zero when they are equal, positive when a is greater.
    int order;
};

TEST(DecimalTest, ComparesByValueAcrossScales) {
    // Scales have to be brought together before mantissas are compared. MAX_TEXT and
    // 7922816251426433759354395033.5 have the same mantissa and differ only in scale, and aligning
    // them multiplies the larger one by ten, beyond 96 bits.
    const OrderCase cases[] = {
        {"1.0", "1", 0},
        {"1.50", "1.5", 0},
        {"-0.00", "0", 0},
        {"0.0000000000000000000000000001", "0", 1},
        {"1.0000000000000000000000000001", "1", 1},
        {"-1.0000000000000000000000000001", "-1", -1},
        {"-1", "0.5", -1},
        {"-2", "-1.5", -1},
        {"18446744073709551616", "18446744073709551615.999999999", 1},
        {MAX_TEXT, "7922816251426433759354395033.5", 1},
        {"-" + MAX_TEXT, MAX_TEXT, -1},
    };
    for (const auto& c : cases) {
        const Decimal a = D(c.a);
        const Decimal b = D(c.b);
        EXPECT_EQ(a == b, c.order == 0) << c.a << " vs " << c.b;
        EXPECT_EQ(a < b, c.order < 0) << c.a << " vs " << c.b;
        EXPECT_EQ(a > b, c.order > 0) << c.a << " vs " << c.b;
        // Swapping the operands checks that the order is consistent from both sides.
        EXPECT_EQ((b < a), (c.order > 0)) << c.a << " vs " << c.b;
        EXPECT_EQ(a != b, c.order != 0) << c.a << " vs " << c.b;
    }
}

TEST(DecimalTest, ConvertsFromFloatingPointThroughItsShortestText) {
    // The shortest text that reads back as the same double decides the digits, so 0.1 becomes
    // exactly 0.1, while 0.1 + 0.2 keeps its visible error. Values finer than 28 places are then
    // rounded: 1.5e-28 is a tie and goes to the even 2.
    const std::pair<double, std::string> cases[] = {
        {0.1, "0.1"},
        {2.5, "2.5"},
        {-0.0, "0"},
        {60000.0, "60000"},
        {-1234.5678, "-1234.5678"},
        {1e20, "100000000000000000000"},
        {1e28, "10000000000000000000000000000"},
        {7.9e28, "79000000000000000000000000000"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-30, "0"},
        {1.5e-28, "0.0000000000000000000000000002"},
        {std::numeric_limits<double>::denorm_min(), "0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Decimal(value).ToString(), text) << value;
    }
    // A float needs its own shortest text. Widened to double first, 0.1f would give
    // 0.10000000149011612.
    EXPECT_EQ(Decimal(0.1f).ToString(), "0.1");
    EXPECT_EQ(Decimal(123.456f).ToString(), "123.456");
    EXPECT_EQ(Decimal(1.5f).ToString(), "1.5");
}

TEST(DecimalTest, ConvertsToDoubleAndTruncatesToInt64) {
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-2.50").ToDouble(), -2.5);
    // A double has 53 significant bits, so 2^96 - 1 rounds up to 2^96. Converting that double back
    // would exceed the range and be held at the maximum.
    EXPECT_EQ(Decimal::Max().ToDouble(), 0x1p96);
    EXPECT_EQ(D("2.9").ToInt64(), 2);
    EXPECT_EQ(D("-2.9").ToInt64(), -2);
    // Dropping the fraction keeps this in range; rounding to nearest would pass the int64 limit.
    EXPECT_EQ(D("9223372036854775807.99").ToInt64(), std::numeric_limits<std::int64_t>::max());
}

TEST(DecimalTest, TruncateAndFloorGiveWholeAmounts) {
    // Columns are the text, its truncation toward zero and its floor toward minus infinity. They
    // differ only for negative fractions: -2.7 gives -2 and -3. Truncating -0.5 gives a plain 0
    // without a minus sign, and 3.00 loses its scale.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"2.7", "2", "2"},
        {"-2.7", "-2", "-3"},
        {"-2", "-2", "-2"},
        {"0.5", "0", "0"},
        {"-0.5", "0", "-1"},
        {"3.00", "3", "3"},
        {MAX_TEXT, MAX_TEXT, MAX_TEXT},
    };
    for (const auto& [text, truncated, floored] : cases) {
        EXPECT_EQ(D(text).Truncate().ToString(), truncated) << text;
        EXPECT_EQ(D(text).Floor().ToString(), floored) << text;
    }
}

// Random texts with a random point and sign, and the results of arithmetic on them.
class DecimalRoundTrip : public ::testing::Test {
protected:
    // The limit counts digits only, not the point or sign. The scale may equal the digit count, so
    // "1234" can become ".1234", and leading zeros or an all-zero number can occur too.
    std::string RandomText(int maxDigits) {
        const int digits = std::uniform_int_distribution<int>(1, maxDigits)(random);
        std::string text;
        for (int i = 0; i < digits; ++i) {
            text.push_back(static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random)));
        }
        const int scale = std::uniform_int_distribution<int>(0, digits)(random);
        if (scale > 0) {
            text.insert(text.end() - scale, '.');
        }
        return std::uniform_int_distribution<int>(0, 1)(random) == 1 ? "-" + text : text;
    }

    // Checks the text as well as the value, because a lost trailing zero would still compare
    // equal. A failed ASSERT leaves only this helper, and the calling trial goes on.
    static void ExpectRoundTrip(const Decimal& value) {
        const std::string text = value.ToString();
        const auto parsed = Decimal::Parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, value) << text;
        EXPECT_EQ(parsed->ToString(), text);
    }

    // The fixed seed repeats the same sequence in each run, and every test starts it afresh
    // because it gets its own fixture.
    std::mt19937 random{20240611};
};

TEST_F(DecimalRoundTrip, EveryValuePrintsToTextThatParsesBackToIt) {
    for (int trial = 0; trial < 2000; ++trial) {
        // 28 digits always fit the mantissa, so parsing the operands needs no rounding.
        const Decimal a = D(RandomText(28));
        const Decimal b = D(RandomText(28));
        ExpectRoundTrip(a);
        ExpectRoundTrip(a + b);
        ExpectRoundTrip(a - b);
        ExpectRoundTrip(a * b);
        // With a beyond 1 in size the product is held at a limit before the division, so values
        // derived from the limits are covered too.
        ExpectRoundTrip(Decimal::Max() * a / 1000);
        // Random text can be all zeros, and dividing by it would only test the held limit.
        if (b != 0) {
            ExpectRoundTrip(a / b);
            ExpectRoundTrip(Decimal::Max() / b);
        }
    }
}

TEST_F(DecimalRoundTrip, ExactSumsAndDifferencesAgreeWithEachOther) {
    // Up to 14 digits each, so aligned sums stay within 28 digits and are exact.
    for (int trial = 0; trial < 2000; ++trial) {
        const Decimal a = D(RandomText(14));
        const Decimal b = D(RandomText(14));
        // Undoing the addition gives back exactly a only because nothing was rounded on the way.
        EXPECT_EQ(a + b - b, a) << a << ", " << b;
        EXPECT_EQ(a - b, -(b - a)) << a << ", " << b;
        // Each comparison counts as 0 or 1, so the sum proves that exactly one of the three holds.
        EXPECT_EQ((a < b) + (a == b) + (a > b), 1) << a << ", " << b;
        if (b != 0) {
            // Two 14-digit factors give at most 28 digits, so the product is exact and the
            // division can return a itself.
            EXPECT_EQ(a * b / b, a) << a << ", " << b;
        }
    }
}

TEST_F(DecimalRoundTrip, DoublesSurviveTheTripThroughDecimal) {
    // Drawing the exponent spreads the values evenly over the powers of ten. The bounds keep the
    // trip lossless: a double needs at most 17 significant digits, which near 1e-6 end around the
    // 22nd fraction place, and 1e22 is far below the maximum.
    std::uniform_real_distribution<double> exponent(-6.0, 22.0);
    for (int trial = 0; trial < 2000; ++trial) {
        const double value = std::pow(10.0, exponent(random)) * (trial % 2 == 0 ? 1 : -1);
        EXPECT_EQ(Decimal(value).ToDouble(), value) << value;
    }
}

} // namespace

/*
 * Fixes the text NumberFormat gives for doubles and 64-bit integers, the formats it must refuse,
 * and the separators it takes from a locale. The tests share no state, and most are tables of
 * value, format and expected text.
 */
#include "game/util/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

// Leaves do_grouping alone, whose default is no grouping, so the groups of three must come from
// the format.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(NumberFormatTest, FormatsDoublesByStandardAndCustomFormats) {
    // Halves round away from zero on the decimal text: 2.675 is stored slightly below that value
    // and still gives 2.68. A result that rounds to zero loses its minus sign.
    const std::tuple<double, const char*, const char*> cases[] = {
        {12.5, "0.00", "12.50"},
        {2.675, "0.00", "2.68"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "#.##", ".5"},
        {5, "0.0#", "5.0"},
        {5.129, "0.0#", "5.13"},
        {9.999, "0.00", "10.00"},
        {-0.001, "0.00", "0.00"},
        {3, "000", "003"},
        {1234.5, "N1", "1,234.5"},
        {1234.5, "n", "1,234.50"},
        {1234.5, "F0", "1235"},
        {0.125, "F2", "0.13"},
        {1e20, "F0", "100000000000000000000"},
    };
    for (const auto& [value, format, expected] : cases) {
        SCOPED_TRACE(::testing::Message() << value << " as " << format);
        EXPECT_EQ(NumberFormat::Format(value, format), expected);
    }
}

TEST(NumberFormatTest, FormatsIntegersExactly) {
    EXPECT_EQ(NumberFormat::Format(int64_t{42}, "D4"), "0042");
    EXPECT_EQ(NumberFormat::Format(int64_t{-42}, "D4"), "-0042");
    EXPECT_EQ(NumberFormat::Format(int64_t{-1}, "00"), "-01");
    // This is 2^53 + 1, which no double can hold, so a detour through double would change the last
    // digit.
    EXPECT_EQ(NumberFormat::Format(int64_t{9007199254740993}, "#,##0"), "9,007,199,254,740,993");
    // The minimum has no positive counterpart in int64_t, so plain negation would overflow.
    EXPECT_EQ(NumberFormat::Format(std::numeric_limits<int64_t>::min(), "0"), "-9223372036854775808");
    EXPECT_EQ(NumberFormat::Format(int64_t{7}, "0.00"), "7.00");
}

TEST(NumberFormatTest, RejectsWhatItDoesNotKnow) {
    for (const char* format : {"X5", "0.0.0", "0,", "0.0,0", "", "P2", "F123", "##x"}) {
        SCOPED_TRACE(format);
        EXPECT_THROW(NumberFormat::Format(1.5, format), std::invalid_argument);
    }
    EXPECT_THROW(NumberFormat::Format(42.0, "D4"), std::invalid_argument);
}

TEST(NumberFormatTest, UsesTheProvidersSeparators) {
    const std::locale comma(std::locale::classic(), new CommaDecimal);
    EXPECT_EQ(NumberFormat::Format(1234.5, "#,##0.00", &comma), "1.234,50");
}

TEST(NumberFormatTest, PlainTextIsTheShortestThatReadsBack) {
    EXPECT_EQ(NumberFormat::Plain(12.5), "12.5");
    // Widened to double, 0.1f is about 0.1000000015, so reading back has to be judged at float
    // precision to give "0.1".
    EXPECT_EQ(NumberFormat::Plain(static_cast<double>(0.1f)), "0.1");
    EXPECT_EQ(NumberFormat::Plain(0.1), "0.1");
    EXPECT_EQ(NumberFormat::Plain(1e8), "100000000");
}

} // namespace

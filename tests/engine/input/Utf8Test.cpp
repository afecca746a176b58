#include "engine/input/Utf8.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace engine {
namespace {

struct CleanCase {
    const char* what;
    std::string bytes;
    std::string clean;
};

void PrintTo(const CleanCase& c, std::ostream* os) {
    *os << c.what;
}

class CleanTextTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanTextTest, KeepsOnlyWholePrintableCodePoints) {
    EXPECT_EQ(CleanText(GetParam().bytes), GetParam().clean) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanTextTest,
                         ::testing::Values(CleanCase{"plain", "Bike 42", "Bike 42"},
                                           CleanCase{"two, three and four bytes",
                                                     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                                                     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
                                           CleanCase{"controls", "a\nb\tc\x7F\x01", "abc"},
                                           CleanCase{"C1 control", "x\xC2\x85y", "xy"},
                                           CleanCase{"overlong slash", "a\xC0\xAF", "a"},
                                           CleanCase{"surrogate", "\xED\xA0\x80z", "z"},
                                           CleanCase{"cut short", "ok\xE2\x82", "ok"},
                                           CleanCase{"stray continuation", "\x80\xBFok", "ok"},
                                           CleanCase{"beyond U+10FFFF", "\xF4\x90\x80\x80!", "!"}));

TEST(Utf8Test, FirstCodePointsNeverCutsACharacter) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC";
    EXPECT_EQ(CodePointCount(text), 3u);
    EXPECT_EQ(FirstCodePoints(text, 0), "");
    EXPECT_EQ(FirstCodePoints(text, 2), "a\xC3\xA9");
    EXPECT_EQ(FirstCodePoints(text, 9), text);
}

TEST(Utf8Test, EraseLastCodePointRemovesAWholeCharacter) {
    std::string text = "a\xF0\x9F\x98\x80";
    EraseLastCodePoint(text);
    EXPECT_EQ(text, "a");
    EraseLastCodePoint(text);
    EraseLastCodePoint(text);
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace engine

/*
 * Checks the UTF-8 helpers that clean, count, shorten and erase text and tell whether it is blank.
 * Cleaning works on single code points and drops malformed or control bytes. Shortening and
 * erasing work on whole visible characters, which may span several code points, so a limit counted
 * in code points can return fewer than it allows. Inputs are written as escaped bytes to make each
 * sequence exact.
 */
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

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// CleanCase. It makes failures show the case's name instead of a raw dump of the struct.
void PrintTo(const CleanCase& c, std::ostream* os) {
    *os << c.what;
}

class CleanTextTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanTextTest, KeepsOnlyWholePrintableCodePoints) {
    EXPECT_EQ(CleanText(GetParam().bytes), GetParam().clean) << GetParam().what;
}

// The rejected sequences sit on the edges of the encoding rules: C2 85 is U+0085, C0 AF would be
// "/" in two bytes instead of one, ED A0 80 is U+D800, the first surrogate, and F4 90 80 80 is
// U+110000, one past the last code point. Valid text after a bad sequence must survive, as the "z"
// and "!" show.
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
    // Six bytes, of lengths 1, 2 and 3, make three code points.
    EXPECT_EQ(CodePointCount(text), 3u);
    EXPECT_EQ(FirstCodePoints(text, 0), "");
    EXPECT_EQ(FirstCodePoints(text, 2), "a\xC3\xA9");
    // A limit beyond the end returns the whole text.
    EXPECT_EQ(FirstCodePoints(text, 9), text);
}

// Characters of several code points, each with the text before it.
const std::string FAMILY =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // man ZWJ woman ZWJ girl
const std::string THUMB_DARK = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF";              // thumbs up, skin tone
const std::string FLAG_FR = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";                 // regional F R
const std::string E_ACUTE = "e\xCC\x81";                                        // e + combining acute
const std::string KI = "\xE0\xA4\x95\xE0\xA4\xBF";    // Devanagari ka + vowel sign i
const std::string HEART = "\xE2\x9D\xA4\xEF\xB8\x8F"; // heart + emoji presentation

TEST(Utf8Test, ALimitDropsACharacterOfSeveralCodePointsWholeWhenItDoesNotFit) {
    for (const std::string& character : {FAMILY, THUMB_DARK, FLAG_FR, E_ACUTE, KI, HEART}) {
        const std::string text = "ab" + character + "c";
        const size_t inner = CodePointCount(character);
        // "ab" uses two code points, so limits from 3 up to one short of the full character cut
        // into it. FAMILY has five code points: limits 3 to 6 must give "ab", and 7 takes it
        // whole.
        for (size_t limit = 3; limit < 2 + inner; ++limit) {
            EXPECT_EQ(FirstCodePoints(text, limit), "ab") << character << " limit " << limit;
        }
        EXPECT_EQ(FirstCodePoints(text, 2 + inner), "ab" + character) << character;
        std::string typed = text;
        // The first call removes the "c", the second the character under test.
        EraseLastCharacter(typed);
        EraseLastCharacter(typed);
        EXPECT_EQ(typed, "ab") << "a backspace takes " << character << " whole";
    }
    // Two flags side by side pair up from the left.
    EXPECT_EQ(FirstCodePoints(FLAG_FR + FLAG_FR, 3), FLAG_FR);
}

TEST(Utf8Test, EraseLastCharacterRemovesAWholeCharacter) {
    std::string text = "a\xF0\x9F\x98\x80";
    EraseLastCharacter(text);
    EXPECT_EQ(text, "a");
    EraseLastCharacter(text);
    // The text is already empty here, and erasing must leave it so.
    EraseLastCharacter(text);
    EXPECT_EQ(text, "");
}

TEST(Utf8Test, BlankTextShowsNothing) {
    // Besides plain spaces these are the no-break space, the ideographic space, the zero width
    // space with the byte order mark, and the zero width joiner.
    for (const char* blank :
         {"", " ", "   \xC2\xA0", "\xE3\x80\x80", "\xE2\x80\x8B\xEF\xBB\xBF", "\xE2\x80\x8D "}) {
        EXPECT_TRUE(IsBlank(blank)) << blank;
    }
    for (const char* shown : {"a", " x ", "\xF0\x9F\x98\x80", "0", "\xE0\xA4\x95"}) {
        EXPECT_FALSE(IsBlank(shown)) << shown;
    }
}

} // namespace
} // namespace engine

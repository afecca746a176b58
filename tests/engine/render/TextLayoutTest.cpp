#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Every character is half as wide as the text is tall.
const TextLayout LAYOUT([](std::string_view text, float size) {
    return static_cast<float>(text.size()) * size * 0.5f;
});

TextBlock Block(UiRect rect, std::string text, TextFlow flow = TextFlow::Label, float size = 20.0f) {
    return {rect, {{std::move(text), Color::White(), size, false}}, flow};
}

// The text of each line, with the left edge and top it starts at.
struct Line {
    std::string text;
    float left = 0.0f;
    float top = 0.0f;
};

std::vector<Line> Lines(const TextLayoutResult& laid) {
    std::vector<Line> lines;
    for (const PlacedText& p : laid.pieces) {
        if (lines.empty() || lines.back().top != p.position.y) {
            lines.push_back({"", p.position.x, p.position.y});
        }
        lines.back().text += p.text;
    }
    return lines;
}

TEST(TextLayoutTest, ALabelIsCentredBothWays) {
    // "Switch view": 11 characters of 10 pixels in a 200 x 100 box.
    const auto lines = Lines(LAYOUT.Lay(Block({{0, 0}, {200, 100}}, "Switch view")));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Switch view");
    EXPECT_FLOAT_EQ(lines[0].left, 45.0f);
    EXPECT_FLOAT_EQ(lines[0].top, 40.0f);
}

TEST(TextLayoutTest, LabelsWrapBetweenWordsAndCentreEachLine) {
    // 10 pixels a character in 100: "one two" fits (70), "one two three" does not.
    const auto lines = Lines(LAYOUT.Lay(Block({{0, 0}, {100, 100}}, "one two three  seventeen x")));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "one two");
    EXPECT_FLOAT_EQ(lines[0].left, 15.0f) << "the space where it broke is not counted";
    EXPECT_EQ(lines[1].text, "three");
    EXPECT_FLOAT_EQ(lines[1].left, 25.0f);
    EXPECT_EQ(lines[2].text, "seventeen") << "no spaces lead a wrapped line";
    EXPECT_FLOAT_EQ(lines[2].left, 5.0f);
    EXPECT_EQ(lines[3].text, "x");
    EXPECT_FLOAT_EQ(lines[0].top, 10.0f) << "four lines of 20 centred in 100";
    EXPECT_FLOAT_EQ(lines[3].top, 70.0f);
}

TEST(TextLayoutTest, ALabelTooBigForItsBoxIsSetSmallerUntilItFits) {
    struct Case {
        const char* name;
        UiRect box;
        const char* text;
        // Its size after fitting, from 20.
        float size;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fits as it is", {{0, 0}, {100, 100}}, "one two three", 20.0f, {"one two", "three"}},
        // 160 pixels wide at 20: 0.9 to the sixth brings it under 92, the box less its side margins.
        {"a word too wide",
         {{0, 0}, {100, 100}},
         "fourfivesixseven",
         20.0f * 0.531441f,
         {"fourfivesixseven"}},
        // A letter a line would be six lines of 20 in 50; smaller, two letters share a line of 18.4.
        {"too many lines", {{0, 0}, {20, 50}}, "a b c d e f", 20.0f * 0.59049f, {"a b", "c d", "e f"}},
        {"too wide even at the smallest",
         {{0, 0}, {100, 100}},
         "abcdefghijklmnopqrstuvwxyz",
         20.0f * 0.531441f,
         {"abcdefghijklmnopqrstuvwxyz"}},
    };
    for (const Case& c : cases) {
        const TextLayoutResult laid = LAYOUT.Lay(Block(c.box, c.text));
        ASSERT_FALSE(laid.pieces.empty()) << c.name;
        EXPECT_NEAR(laid.pieces.front().pixelSize, c.size, 1e-3f) << c.name;
        std::vector<std::string> texts;
        for (const Line& line : Lines(laid)) {
            texts.push_back(line.text);
        }
        EXPECT_EQ(texts, c.lines) << c.name;
    }
    // A field keeps its size and scrolls instead.
    const TextLayoutResult field =
        LAYOUT.Lay(Block({{0, 0}, {100, 40}}, "fourfivesixseven", TextFlow::Field));
    EXPECT_FLOAT_EQ(field.pieces.front().pixelSize, 20.0f);
}

TEST(TextLayoutTest, ChineseAndJapaneseWrapBetweenAnyCharactersButNotBeforeAClosingMark) {
    // Three bytes, so 30 pixels, a character here; 100 pixels less their margins take three.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"开始游戏。好", {"开始游", "戏。好"}},
        {"ゲームを開始", {"ゲーム", "を開始"}},
        {"Cash现金", {"Cash现", "金"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const Line& line : Lines(LAYOUT.Lay(Block({{0, 0}, {100, 100}}, c.text)))) {
            texts.push_back(line.text);
        }
        EXPECT_EQ(texts, c.lines) << c.text;
    }
}

TEST(TextLayoutTest, LineBreaksAreKept) {
    const auto lines = Lines(LAYOUT.Lay(Block({{0, 0}, {400, 100}}, "a\n\nb")));
    ASSERT_EQ(lines.size(), 2u) << "the empty line has no pieces but takes its height";
    EXPECT_FLOAT_EQ(lines[0].top, 20.0f);
    EXPECT_FLOAT_EQ(lines[1].top, 60.0f);
}

TEST(TextLayoutTest, MixedSizesShareABaseline) {
    TextBlock block{{{0, 0}, {400, 100}},
                    {{"big", Color::White(), 40.0f, false}, {"small", Color::White(), 20.0f, false}}};
    const TextLayoutResult laid = LAYOUT.Lay(block);
    ASSERT_EQ(laid.pieces.size(), 2u);
    EXPECT_FLOAT_EQ(laid.pieces[0].position.y + 40.0f, laid.pieces[1].position.y + 20.0f);
    EXPECT_FLOAT_EQ(laid.pieces[1].position.x, laid.pieces[0].position.x + 60.0f);
}

TEST(TextLayoutTest, AFieldRunsFromTheLeftAndKeepsItsEndInSight) {
    const TextLayoutResult shortText = LAYOUT.Lay(Block({{10, 0}, {100, 40}}, "abc", TextFlow::Field));
    ASSERT_EQ(shortText.pieces.size(), 1u);
    EXPECT_FLOAT_EQ(shortText.pieces[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(shortText.caretAt.x, 40.0f);
    EXPECT_FLOAT_EQ(shortText.caretAt.y, 10.0f);
    EXPECT_FLOAT_EQ(shortText.caretHeight, 20.0f);

    // 15 characters, 150 pixels in 100: moved left so the last character ends at the right edge.
    const TextLayoutResult longText =
        LAYOUT.Lay(Block({{10, 0}, {100, 40}}, "a long showroom", TextFlow::Field));
    EXPECT_EQ(Lines(longText).size(), 1u) << "a field does not wrap";
    EXPECT_FLOAT_EQ(longText.pieces.front().position.x, -40.0f);
    EXPECT_FLOAT_EQ(longText.caretAt.x, 110.0f);
}

TEST(TextLayoutTest, AnEmptyFieldStillHasACaretAtItsStart) {
    const TextLayoutResult laid = LAYOUT.Lay(Block({{10, 0}, {100, 40}}, "", TextFlow::Field));
    EXPECT_TRUE(laid.pieces.empty());
    EXPECT_FLOAT_EQ(laid.caretAt.x, 10.0f);
    EXPECT_FLOAT_EQ(laid.caretHeight, 20.0f);
}

} // namespace
} // namespace engine

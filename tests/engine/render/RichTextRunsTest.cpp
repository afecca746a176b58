/*
 * Checks how marked-up label text is cut into runs, each with its own text, colour, pixel size and
 * weight. RichTextRuns starts from a base style, changes it at opening tags and goes back at
 * closing ones.
 */
#include "engine/render/RichTextRuns.h"

#include "engine/render/RenderMath.h"
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The plain style that runs must return to once their tags are closed.
const TextRun BASE{"", Color{0.5f, 0.5f, 0.5f, 1.0f}, 20.0f, false};

std::string Joined(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += r.text;
    }
    return out;
}

TEST(RichTextRunsTest, TagsChangeTheStyleAndClosingTagsRestoreIt) {
    const auto runs =
        RichTextRuns("Cash <b><color=#FF0000>$ 25</color> ok</b> <size=30>big</size>.", BASE, 2.0f);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "Cash ");
    EXPECT_EQ(runs[0].color, BASE.color);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "$ 25");
    EXPECT_TRUE(runs[1].bold);
    // A display red is linear red too; its alpha is whole.
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[2].text, " ok");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].color, BASE.color);
    EXPECT_EQ(runs[3].text, " ");
    EXPECT_FALSE(runs[3].bold);
    EXPECT_EQ(runs[4].text, "big");
    EXPECT_FLOAT_EQ(runs[4].pixelSize, 60.0f) << "sizes are reference pixels, scaled like the label";
    EXPECT_EQ(runs[5].text, ".");
    // The scale of 2 turns the tag's 30 into 60, but the base size is already in pixels and stays
    // 20.
    EXPECT_FLOAT_EQ(runs[5].pixelSize, 20.0f);
}

TEST(RichTextRunsTest, HexColoursAreDisplayValuesWithOptionalAlpha) {
    const auto runs = RichTextRuns("<color=#80808040>x</color><color=\"#00FF00\">y", BASE, 1.0f);
    ASSERT_EQ(runs.size(), 2u);
    // 0x80 is 128 of 255 as displayed, so the linear colour is encoded again before comparing.
    // Alpha has no gamma: 0x40 is simply 64 of 255.
    EXPECT_NEAR(EncodeGamma(runs[0].color).r, 128.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(runs[0].color.a, 64.0f / 255.0f, 1e-4f);
    EXPECT_EQ(runs[1].color, (Color{0, 1, 0, 1}));
}

TEST(RichTextRunsTest, UnreadableOrUnknownTagsChangeNothingAndStrayClosersCannotPopTheLabelsStyle) {
    const auto runs =
        RichTextRuns("</color></size></b><color=#XYZ>a<size=-3>b<size=big>c<i>d</i></size>e", BASE, 1.0f);
    // Tags that change no style must still vanish from the text.
    ASSERT_EQ(Joined(runs), "abcde");
    for (const TextRun& r : runs) {
        EXPECT_EQ(r.color, BASE.color) << r.text;
        EXPECT_FLOAT_EQ(r.pixelSize, BASE.pixelSize) << r.text;
        EXPECT_FALSE(r.bold) << r.text;
    }
}

// RichText and RichTextRuns must agree on what counts as a tag, above all for stray or unfinished
// angle brackets.
TEST(RichTextRunsTest, TheRunsSayWhatThePlainTextSays) {
    const char* const texts[] = {
        "plain",
        "<b>bold</b> and <color=#00FF00>green</color>",
        "a < b and 3<4",
        "<unclosed tag",
        "x <b<b>>y",
        "<>empty</>",
        "<1>digits",
        "<b>",
        "",
        "tail <",
    };
    for (const char* text : texts) {
        RichText label;
        label.text = text;
        EXPECT_EQ(Joined(RichTextRuns(text, BASE, 1.0f)), label.PlainText()) << text;
    }
}

} // namespace
} // namespace engine

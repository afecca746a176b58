/*
 * Checks how Image limits its fill amount and takes its size from a picture, and how RichText
 * reduces marked-up text to plain text. The image tests need a canvas and widgets from the UI
 * fixture, while the label tests work on a bare RichText with one table row per case.
 */
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "tests/engine/ui/UiTestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace engine {
namespace {

class ImageTest : public UiTestWorld {};

TEST_F(ImageTest, FillAmountStaysWithinZeroToOne) {
    GameObject& canvas = MakeCanvas();
    auto* bar = MakeWidget("Bar", canvas, {0, 0}, {100, 10}).AddComponent<Image>();
    // The first element is spelled as a pair so that the braces after it can take its type. NaN
    // has its own row because it compares false with both bounds; it is kept as 0.
    for (auto [given, kept] : {std::pair{0.4f, 0.4f}, {1.2f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}}) {
        bar->SetFillAmount(given);
        EXPECT_EQ(bar->FillAmount(), kept) << given;
    }
}

TEST_F(ImageTest, NativeSizeComesFromTheKnownPictureSize) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeWidget("Icon", canvas, {0, 0}, {10, 10});
    auto* image = o.AddComponent<Image>();
    Widgets().SetPictureSize("bike_icon", {128, 96});
    // No size was registered for this picture, so SetNativeSize has nothing to apply and the
    // widget stays 10 by 10.
    image->SetPicture({"unknown_icon"});
    image->SetNativeSize();
    EXPECT_EQ(o.GetComponent<RectTransform>()->sizeDelta, Vec2(10, 10))
        << "an unknown picture keeps the size";
    // With this on, SetPicture resizes the widget itself, with no SetNativeSize call after it.
    image->SetKeepsNativeSize(true);
    image->SetPicture({"bike_icon"});
    EXPECT_EQ(o.GetComponent<RectTransform>()->sizeDelta, Vec2(128, 96));
}

struct PlainCase {
    const char* rich;
    const char* plain;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing case, so it
// must stay in the namespace of PlainCase.
void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << '"' << c.rich << '"';
}

class RichTextTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(RichTextTest, PlainTextLeavesOutTheTags) {
    RichText label;
    label.text = GetParam().rich;
    EXPECT_EQ(label.PlainText(), GetParam().plain);
}

// Besides real tags, the rows cover angle brackets that are ordinary text: a "<" followed by a
// space, one that is never closed and one before a digit must all come through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, RichTextTest,
                         ::testing::Values(PlainCase{"<b>60000</b>", "60000"},
                                           PlainCase{"<color=#FF0000>Sold</color> out", "Sold out"},
                                           PlainCase{"<size=40>$</size>12", "$12"},
                                           PlainCase{"3 < 4 > 2", "3 < 4 > 2"},
                                           PlainCase{"a <b unclosed", "a <b unclosed"},
                                           PlainCase{"<3 bikes", "<3 bikes"}, PlainCase{"", ""}));

} // namespace
} // namespace engine

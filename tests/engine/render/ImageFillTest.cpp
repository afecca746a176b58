/*
 * Checks the geometry of partly filled images. FillRect cuts a rectangle down to a share of its
 * width or height. RadialFillFan returns the points of a fan: the centre, the top middle, the
 * corners passed on the way round, then the point on the edge where the turn ends. Rectangles are
 * written as top left corner and size, with y growing downwards.
 */
#include "engine/render/ImageFill.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr UiRect SQUARE{{100, 100}, {100, 100}};

void ExpectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected, const char* what) {
    // Leaves the helper when the counts differ, since the loop would otherwise index past the end
    // of a shorter expected list.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << what << " point " << i;
    }
}

TEST(ImageFillTest, StraightFillsKeepTheirShareFromTheirStartingEdge) {
    const UiRect rect{{10, 20}, {200, 100}};
    const struct {
        FillMethod method;
        float amount;
        UiRect expected;
    } cases[] = {
        {FillMethod::None, 0.3f, rect},
        {FillMethod::Horizontal, 0.25f, {{10, 20}, {50, 100}}},
        {FillMethod::Vertical, 0.25f, {{10, 95}, {200, 25}}},
        {FillMethod::Horizontal, 0.0f, {{10, 20}, {0, 100}}},
        {FillMethod::Vertical, 1.0f, rect},
        {FillMethod::Horizontal, 7.0f, rect},
        {FillMethod::Vertical, NAN, {{10, 120}, {200, 0}}},
    };
    // A vertical fill rises from the bottom edge: 0.25 of height 100 is 25, and with the bottom at
    // 120 the filled part starts at 95. An amount of 7 counts as 1, and NaN counts as 0.
    for (const auto& c : cases) {
        EXPECT_EQ(FillRect(rect, c.method, c.amount), c.expected)
            << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST(ImageFillTest, ARadialFillTurnsClockwiseFromTheTop) {
    ExpectPoints(RadialFillFan(SQUARE, 0.25f), {{150, 150}, {150, 100}, {200, 100}, {200, 150}}, "a quarter");
    ExpectPoints(RadialFillFan(SQUARE, 0.5f), {{150, 150}, {150, 100}, {200, 100}, {200, 200}, {150, 200}},
                 "a half");
    ExpectPoints(RadialFillFan(SQUARE, 1.0f),
                 {{150, 150}, {150, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {150, 100}},
                 "the whole turn closes at the top");
    EXPECT_TRUE(RadialFillFan(SQUARE, 0.0f).empty());
    EXPECT_TRUE(RadialFillFan(SQUARE, NAN).empty());
    // A rectangle without width gives no fan, even at half a turn.
    EXPECT_TRUE(RadialFillFan({{0, 0}, {0, 50}}, 0.5f).empty());
}

TEST(ImageFillTest, ARadialFillOfAWideImageMeetsItsCornersAtTheirOwnAngles) {
    // 400 x 100: the top right corner stands at atan(200 / 50), about 76 degrees round, not at 45.
    const UiRect wide{{0, 0}, {400, 100}};
    const float degree = std::acos(-1.0f) / 180.0f;
    ExpectPoints(RadialFillFan(wide, 0.125f), {{200, 50}, {200, 0}, {250, 0}},
                 "45 degrees ends on the top edge");
    // 50 * tan(72 degrees) is about 153.9, so the fan ends near x = 353.9, before the corner at
    // 400.
    ExpectPoints(RadialFillFan(wide, 0.2f), {{200, 50}, {200, 0}, {200 + 50 * std::tan(72 * degree), 0}},
                 "72 degrees still short of the corner");
    // Past the corner the fixed distance is the half width, 200: the end lies 200 / tan(79.2
    // degrees), about 38, above the centre, so y is about 12.
    ExpectPoints(RadialFillFan(wide, 0.22f),
                 {{200, 50}, {200, 0}, {400, 0}, {400, 50 - 200 / std::tan(79.2f * degree)}},
                 "79.2 degrees past the corner, on the right edge");
}

} // namespace
} // namespace engine

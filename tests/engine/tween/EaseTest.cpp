/*
 * Checks the easing curves as plain functions from progress to eased value: their exact ends, a
 * few known points, and the overshoot of the back curves. No world or tween is involved, so a
 * failure here lies in EaseValue itself.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Kept by hand: a curve missing from this list is not covered by the test of the ends.
constexpr Ease ALL_EASES[] = {Ease::Linear,    Ease::InQuad,     Ease::OutQuad,     Ease::InOutQuad,
                              Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,  Ease::InSine,
                              Ease::OutSine,   Ease::InOutSine,  Ease::InBack,      Ease::OutBack,
                              Ease::InOutBack, Ease::InBounce,   Ease::OutBounce,   Ease::InOutBounce,
                              Ease::InElastic, Ease::OutElastic, Ease::InOutElastic};

// The ends are compared without tolerance, so an eased value lands on its target and not just near
// it. Progress outside 0 to 1 is clamped.
TEST(EaseTest, EveryCurveStartsAtZeroAndLandsExactlyOnOneAlsoOutsideTheRange) {
    for (Ease ease : ALL_EASES) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 3.0f), 1.0f);
        for (int i = 1; i < 20; ++i) {
            EXPECT_TRUE(std::isfinite(EaseValue(ease, i / 20.0f)));
        }
    }
}

struct Sample {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, CurvesHaveTheirShape) {
    // InOutQuad squares each half: 2 * 0.25^2 is 0.125, and its mirror image 1 - 2 * 0.25^2 is
    // 0.875.
    const Sample samples[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        // (1 - cos(pi / 4)) / 2
        {Ease::InOutSine, 0.25f, 0.146447f},
        // Bounce-out reaches the top at 1/2.75 and then bounces: 0.75 of the way at 1.5/2.75.
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(static_cast<int>(s.ease));
        EXPECT_NEAR(EaseValue(s.ease, s.t), s.expected, 1e-4f);
    }
}

TEST(EaseTest, BackCurvesOvershootTheirEnds) {
    float highest = 0.0f;
    float lowest = 0.0f;
    // The ends are left out because they are exactly 0 and 1 and could not show an overshoot.
    for (int i = 1; i < 100; ++i) {
        highest = std::max(highest, EaseValue(Ease::OutBack, i / 100.0f));
        lowest = std::min(lowest, EaseValue(Ease::InBack, i / 100.0f));
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(lowest, -0.05f);
}

} // namespace
} // namespace engine

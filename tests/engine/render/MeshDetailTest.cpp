#include "engine/render/MeshDetail.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace engine {
namespace {

// How far the outline of a circle of that radius, cut into that many segments, falls inside the true one.
float OutlineError(float radius, int segments) {
    return radius * (1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(segments)));
}

TEST(MeshDetailTest, EachRadiusGetsTheCoarsestCutWithinTheError) {
    for (float radius : {0.0f, 0.5f, 2.0f, 3.2f, 3.4f, 6.0f, 12.0f, 13.5f, 26.0f, 40.0f, 52.0f, 200.0f}) {
        const size_t level = DetailLevel(radius);
        ASSERT_LT(level, DETAIL_SEGMENTS.size()) << radius;
        if (level > 0) {
            EXPECT_LE(OutlineError(radius, DETAIL_SEGMENTS[level]), MAX_OUTLINE_ERROR * 1.0001f) << radius;
        }
        if (level + 1 < DETAIL_SEGMENTS.size()) {
            EXPECT_GT(OutlineError(radius, DETAIL_SEGMENTS[level + 1]), MAX_OUTLINE_ERROR * 0.9999f)
                << radius;
        }
    }
}

TEST(MeshDetailTest, ExtremesGoToTheEndsAndNaNToTheFinest) {
    EXPECT_EQ(DetailLevel(0.0f), DETAIL_SEGMENTS.size() - 1);
    EXPECT_EQ(DetailLevel(1e6f), 0u);
    EXPECT_EQ(DetailLevel(std::numeric_limits<float>::infinity()), 0u);
    EXPECT_EQ(DetailLevel(std::numeric_limits<float>::quiet_NaN()), 0u);
    // Finer cuts first: the levels only get coarser as the shape gets smaller.
    size_t previous = 0;
    for (float radius = 200.0f; radius > 0.1f; radius *= 0.9f) {
        EXPECT_GE(DetailLevel(radius), previous) << radius;
        previous = DetailLevel(radius);
    }
}

} // namespace
} // namespace engine

#include "engine/render/RenderMath.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Vec2 SCREEN{1600.0f, 900.0f};
constexpr float PIXEL = 0.01f;

Mat4 ViewProjection(const Vec3& position, const Vec3& euler, float fov = 90.0f) {
    return PerspectiveMatrix(fov, SCREEN.x / SCREEN.y, 0.1f, 100.0f) * ViewMatrix(position, FromEuler(euler));
}

struct ProjectionCase {
    const char* what;
    Vec3 cameraPosition;
    Vec3 cameraEuler;
    Vec3 world;
    Vec2 expected;
    float depth;
};

// Screen pixels count from the top left with y down; +X is right, +Y up, +Z ahead, and a positive turn about
// X looks down.
TEST(RenderMathTest, WorldPointsLandWhereTheFrameSaysTheyShould) {
    // With a 90 degree vertical view a point as high as it is far touches the top edge; the width follows
    // the aspect ratio.
    const float halfWidthAtFive = 5.0f * SCREEN.x / SCREEN.y;
    const ProjectionCase cases[] = {
        {"ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {800, 450}, 5},
        {"up edge", {0, 0, 0}, {0, 0, 0}, {0, 5, 5}, {800, 0}, 5},
        {"right", {0, 0, 0}, {0, 0, 0}, {halfWidthAtFive / 2, 0, 5}, {1200, 450}, 5},
        {"moved camera", {10, 2, -3}, {0, 0, 0}, {10, 2, 2}, {800, 450}, 5},
        {"turned right", {0, 0, 0}, {0, 90, 0}, {5, 0, 0}, {800, 450}, 5},
        {"turned right, point left of view",
         {0, 0, 0},
         {0, 90, 0},
         {5, 0, 2.5f},
         {800 - 1600 * 2.5f / halfWidthAtFive / 2, 450},
         5},
        {"looking down, +Z is screen up",
         {0, 0, 0},
         {90, 0, 0},
         {0, -4, 2},
         {800, 450 - 450 * 2.0f / 4.0f},
         4},
    };
    for (const auto& c : cases) {
        const auto p = WorldToScreen(ViewProjection(c.cameraPosition, c.cameraEuler), c.world, SCREEN);
        ASSERT_TRUE(p) << c.what;
        EXPECT_NEAR(p->position.x, c.expected.x, PIXEL) << c.what;
        EXPECT_NEAR(p->position.y, c.expected.y, PIXEL) << c.what;
        EXPECT_NEAR(p->depth, c.depth, 1e-4f) << c.what;
    }
}

TEST(RenderMathTest, PointsBehindTheCameraHaveNoScreenPlace) {
    const Mat4 vp = ViewProjection({0, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(WorldToScreen(vp, {0, 0, -1}, SCREEN));
    EXPECT_FALSE(WorldToScreen(vp, {3, 1, 0}, SCREEN));
    // Beside the screen is still a place: a label there is simply off screen.
    const auto beside = WorldToScreen(vp, {50, 0, 1}, SCREEN);
    ASSERT_TRUE(beside);
    EXPECT_GT(beside->position.x, SCREEN.x);
}

TEST(RenderMathTest, ShadowMatrixDropsPointsOntoThePlaneAlongTheLight) {
    const struct {
        Vec3 direction;
        float height;
    } lights[] = {
        {{0, -1, 0}, 0}, {glm::normalize(Vec3(0.3f, -1, 0.45f)), 0}, {glm::normalize(Vec3(-2, -1, 1)), 1.5f}};
    const Vec3 points[] = {{0, 3, 0}, {2, 1, -4}, {-1, 0.2f, 7}, {5, 1.5f, 5}};
    for (const auto& light : lights) {
        const Mat4 m = PlanarShadowMatrix(light.direction, light.height);
        for (const Vec3& p : points) {
            const Vec4 h = m * Vec4(p, 1.0f);
            const Vec3 shadow = Vec3(h) / h.w;
            EXPECT_NEAR(shadow.y, light.height, 1e-5f);
            // The shadow lies on the ray from the point along the light.
            const float along = (p.y - light.height) / -light.direction.y;
            const Vec3 expected = p + light.direction * along;
            EXPECT_NEAR(shadow.x, expected.x, 1e-4f);
            EXPECT_NEAR(shadow.z, expected.z, 1e-4f);
        }
    }
}

TEST(RenderMathTest, GammaEncodesColourChannelsAndKeepsAlpha) {
    const Color encoded = EncodeGamma({0.0f, 1.0f, 0.5f, 0.3f});
    EXPECT_FLOAT_EQ(encoded.r, 0.0f);
    EXPECT_FLOAT_EQ(encoded.g, 1.0f);
    EXPECT_NEAR(encoded.b, 0.7297f, 1e-4f);
    EXPECT_FLOAT_EQ(encoded.a, 0.3f);
    // Out-of-range channels from a designer's over-bright colour are clamped, not turned into NaN.
    const Color wild = EncodeGamma({-0.5f, 4.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(wild.r, 0.0f);
    EXPECT_FLOAT_EQ(wild.g, 1.0f);
}

} // namespace
} // namespace engine

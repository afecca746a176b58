#include "engine/render/RenderMath.h"

#include <cmath>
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

TEST(RenderMathTest, SunShadowMatrixFitsTheSphereAndOrdersDepthAlongTheLight) {
    const Vec3 directions[] = {
        {0, -1, 0}, glm::normalize(Vec3(0.3f, -1, 0.45f)), glm::normalize(Vec3(-2, -0.5f, 1))};
    const Vec3 centre{4, 0, 9};
    const float radius = 20.0f;
    for (const Vec3& direction : directions) {
        SCOPED_TRACE(direction.x);
        const Mat4 m = SunShadowMatrix(direction, centre, radius, 30.0f, 1024);
        // Every point of the sphere (and a caster further up the light) lands inside the map's volume.
        for (const Vec3& offset : {Vec3(0), Vec3(radius * 0.99f, 0, 0), Vec3(0, -radius * 0.99f, 0),
                                   Vec3(0, 0, radius * 0.99f), -direction * (radius + 29.0f)}) {
            const Vec3 p = Vec3(m * Vec4(centre + offset, 1.0f));
            EXPECT_LE(std::abs(p.x), 1.0f + 1e-3f);
            EXPECT_LE(std::abs(p.y), 1.0f + 1e-3f);
            EXPECT_LE(std::abs(p.z), 1.0f + 1e-3f);
        }
        // Nearer the sun means smaller depth; points on one ray share the map's texel.
        const Vec3 lit = Vec3(m * Vec4(centre - direction * 5.0f, 1.0f));
        const Vec3 shaded = Vec3(m * Vec4(centre, 1.0f));
        EXPECT_LT(lit.z, shaded.z);
        EXPECT_NEAR(lit.x, shaded.x, 1e-4f);
        EXPECT_NEAR(lit.y, shaded.y, 1e-4f);
    }
    // A small move of the centre moves the map by whole texels only.
    const Vec3 down{0, -1, 0};
    const float texel = 2.0f / 1024.0f;
    const Vec3 a = Vec3(SunShadowMatrix(down, centre, radius, 30.0f, 1024) * Vec4(0, 0, 0, 1));
    const Vec3 b =
        Vec3(SunShadowMatrix(down, centre + Vec3(0.013f, 0, 0.007f), radius, 30.0f, 1024) * Vec4(0, 0, 0, 1));
    EXPECT_NEAR(std::remainder(a.x - b.x, texel), 0.0f, 1e-4f);
    EXPECT_NEAR(std::remainder(a.y - b.y, texel), 0.0f, 1e-4f);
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

/*
 * Places bodies in a PhysicsWorld and queries them at once, with no step between, so a query must
 * see creation and disabling immediately. RayCast and SphereCast return the nearest hit or
 * nothing; OverlapSphere fills the caller's array from the front in id order and returns how many
 * it wrote. Layer masks filter all three. Their defaults for triggers differ: casts pass through
 * them unless asked to collide, while overlaps include them unless told to ignore them.
 */
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

class PhysicsWorldQueryTest : public ::testing::Test {
protected:
    // No kind is set, so bodies keep the BodyDesc default. The owner is a plain number that comes
    // back in the hit.
    BodyId Add(const Shape& shape, const glm::vec3& position, int layer = 0, bool trigger = false,
               uint64_t owner = 0) {
        BodyDesc desc;
        desc.shape = shape;
        desc.position = position;
        desc.layer = layer;
        desc.trigger = trigger;
        desc.owner = owner;
        return world.CreateBody(desc);
    }

    static constexpr glm::vec3 DOWN{0.0f, -1.0f, 0.0f};
    PhysicsWorld world;
};

TEST_F(PhysicsWorldQueryTest, RayReportsPointNormalDistanceAndBody) {
    const BodyId floor = Add(BoxShape{{10, 0.5f, 10}}, {0, -0.5f, 0}, 14, false, 77);
    // The direction has length 4 on purpose. A distance of 3 in the result shows that it is
    // normalized first, so lengths are in world units and not multiples of the vector.
    const std::optional<RayHit> hit = world.RayCast({1, 3, 2}, DOWN * 4.0f, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 2.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
    EXPECT_EQ(hit->body, floor);
    EXPECT_EQ(hit->owner, 77u);
}

TEST_F(PhysicsWorldQueryTest, RayFindsTheNearestOfSeveralAndTheSlopeNormal) {
    Add(BoxShape{{10, 0.5f, 10}}, {0, -0.5f, 0});
    BodyDesc ramp;
    ramp.shape = BoxShape{{2, 0.1f, 2}};
    ramp.position = {0, 1, 0};
    // Turning the up vector by 30 degrees about z gives (-0.5, 0.866, 0), the normal expected
    // below.
    ramp.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3{0, 0, 1});
    const BodyId slope = world.CreateBody(ramp);
    const std::optional<RayHit> hit = world.RayCast({0, 5, 0}, DOWN, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, slope);
    EXPECT_NEAR(hit->normal.y, std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(hit->normal.x, -std::sin(glm::radians(30.0f)), 1e-3f);
}

TEST_F(PhysicsWorldQueryTest, RayRespectsLengthMaskTriggersAndDisabledBodies) {
    // Seen from y = 5 looking down, the volume's top is at distance 2, the crate's at 4 and the
    // floor at 5; the lengths and masks below choose among these three.
    const BodyId floor = Add(BoxShape{{10, 0.5f, 10}}, {0, -0.5f, 0}, 14);
    const BodyId volume = Add(SphereShape{1.0f}, {0, 2, 0}, 3, true);
    const BodyId crate = Add(BoxShape{{0.5f, 0.5f, 0.5f}}, {0, 0.5f, 0}, 8);

    EXPECT_FALSE(world.RayCast({0, 5, 0}, DOWN, 3.9f, 1u << 8)) << "too short for the crate's top at 1";
    EXPECT_EQ(world.RayCast({0, 5, 0}, DOWN, 4.1f, 1u << 8)->body, crate);
    EXPECT_EQ(world.RayCast({0, 5, 0}, DOWN, 10.0f)->body, crate) << "the trigger above it is passed through";
    EXPECT_EQ(world.RayCast({0, 5, 0}, DOWN, 10.0f, ALL_LAYERS, QueryTriggers::Collide)->body, volume);
    EXPECT_EQ(world.RayCast({0, 5, 0}, DOWN, 10.0f, 1u << 14)->body, floor);
    EXPECT_EQ(world.RayCast({0, 0.5f, 0}, DOWN, 10.0f)->body, floor)
        << "a ray starting inside the crate ignores it";
    world.SetEnabled(crate, false);
    EXPECT_EQ(world.RayCast({0, 5, 0}, DOWN, 10.0f)->body, floor);
    EXPECT_FALSE(world.RayCast({0, 5, 0}, DOWN, 10.0f, 1u << 9));
    // An infinite length is valid and means no limit, unlike the NaN refused in the next test.
    EXPECT_EQ(world.RayCast({0, 5, 0}, DOWN, std::numeric_limits<float>::infinity())->body, floor);
}

TEST_F(PhysicsWorldQueryTest, DegenerateRaysHitNothingAndNaNsAreLogged) {
    Add(BoxShape{{10, 0.5f, 10}}, {0, -0.5f, 0});
    LogCapture log;
    // A zero direction and a length of zero or less are ordinary misses, not errors, so they leave
    // no message. That is checked before the NaN ray because the captured lines add up.
    EXPECT_FALSE(world.RayCast({0, 5, 0}, glm::vec3{0.0f}, 10.0f));
    EXPECT_FALSE(world.RayCast({0, 5, 0}, DOWN, 0.0f));
    EXPECT_FALSE(world.RayCast({0, 5, 0}, DOWN, -1.0f));
    EXPECT_FALSE(log.Contains("ray"));
    EXPECT_FALSE(world.RayCast({0, std::nanf(""), 0}, DOWN, 10.0f));
    EXPECT_TRUE(log.Contains("ray"));
}

TEST_F(PhysicsWorldQueryTest, OverlapFindsTouchingBodiesInIdOrderByMask) {
    // The probe has radius 3 around (0, 1, 0). The floor is 1 away, the wall's face 2.9 and the
    // volume's surface 2.5, so all three touch; the box at y = 10 is far outside.
    const BodyId floor = Add(BoxShape{{10, 0.5f, 10}}, {0, -0.5f, 0}, 14);
    const BodyId wall = Add(BoxShape{{0.1f, 2, 5}}, {3, 2, 0}, 0);
    const BodyId volume = Add(SphereShape{1.0f}, {-3.5f, 1, 0}, 0, true);
    Add(BoxShape{{0.5f, 0.5f, 0.5f}}, {0, 10, 0}, 0);
    // Bounds overlap, shapes do not: this box's nearest edge is 3.25 away.
    Add(BoxShape{{0.5f, 0.5f, 0.5f}}, {2.8f, 1, 2.8f}, 0);

    std::array<BodyId, 8> out{};
    ASSERT_EQ(world.OverlapSphere({0, 1, 0}, 3.0f, out), 3u);
    EXPECT_EQ(out[0], floor);
    EXPECT_EQ(out[1], wall);
    EXPECT_EQ(out[2], volume);

    EXPECT_EQ(world.OverlapSphere({0, 1, 0}, 3.0f, out, ~(1u << 14)), 2u);
    // Filtering leaves no gaps: with the floor masked out, the wall moves up to the first place.
    EXPECT_EQ(out[0], wall);
    EXPECT_EQ(world.OverlapSphere({0, 1, 0}, 3.0f, out, ALL_LAYERS, QueryTriggers::Ignore), 2u);
    EXPECT_EQ(out[1], wall);
    world.SetEnabled(wall, false);
    EXPECT_EQ(world.OverlapSphere({0, 1, 0}, 3.0f, out, ~(1u << 14)), 1u);
    EXPECT_EQ(out[0], volume);
}

TEST_F(PhysicsWorldQueryTest, OverlapKeepsTheLowestIdsWhenTheArrayIsFull) {
    std::vector<BodyId> bodies;
    for (int i = 0; i < 6; ++i) {
        // The first body lies farthest from the probe, at x = 0.5, and the last at 0. Keeping the
        // first three therefore proves that ids decide which bodies are kept, not distance.
        bodies.push_back(Add(SphereShape{0.5f}, {static_cast<float>(5 - i) * 0.1f, 0, 0}));
    }
    std::array<BodyId, 3> out{};
    ASSERT_EQ(world.OverlapSphere({0, 0, 0}, 1.0f, out), 3u);
    EXPECT_EQ(out[0], bodies[0]);
    EXPECT_EQ(out[1], bodies[1]);
    EXPECT_EQ(out[2], bodies[2]);
    // An array without room is allowed and simply yields zero.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.0f, std::span<BodyId>{}), 0u);
}

TEST_F(PhysicsWorldQueryTest, OverlapWithABadRadiusIsRefusedAndLogged) {
    Add(SphereShape{0.5f}, {0, 0, 0});
    LogCapture log;
    std::array<BodyId, 2> out{};
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, -1.0f, out), 0u);
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, std::nanf(""), out), 0u);
    EXPECT_TRUE(log.Contains("sphere overlap"));
    // Zero is the smallest valid radius and turns the query into a point test; only negative and
    // NaN radii are refused.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.0f, out), 1u) << "a point inside a body touches it";
}

TEST_F(PhysicsWorldQueryTest, ASweptSphereStopsWhereItFirstTouchesAndMissesWhatARayWouldGraze) {
    const BodyId ball = Add(SphereShape{0.5f}, {0.3f, 1, 10}, 2);
    Add(SphereShape{1.0f}, {0, 1, 5}, 3, true);
    const std::optional<RayHit> hit = world.SphereCast({0, 1, 0}, 0.1f, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit) << "the ray at x 0 passes 0.3 from the centre; the sphere's 0.1 reaches the ball";
    EXPECT_EQ(hit->body, ball);
    // Centres 0.6 apart when they touch: 0.3 across, so sqrt(0.36 - 0.09) along.
    EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(0.27f), 0.02f);
    // The sphere starts at z = 0 and moves along z, so this equality means that point is where its
    // centre stops. The spot on the ball's surface would be about 0.09 further on.
    EXPECT_NEAR(hit->point.z, hit->distance, 1e-4f);
    // The normal points from the ball back towards the sphere: its z is about -0.52 / 0.6 = -0.87.
    EXPECT_LT(hit->normal.z, -0.5f);

    EXPECT_FALSE(world.SphereCast({0, 1, 0}, 0.1f, {0, 0, 1}, 9.0f)) << "short of the ball";
    EXPECT_FALSE(world.SphereCast({0, 1, 0}, 0.1f, {0, 0, 1}, 20.0f, ~(1u << 2))) << "masked out";
    // At x = -1 the path passes 1.3 from the ball's centre, more than the 0.6 the two radii cover.
    EXPECT_FALSE(world.SphereCast({-1, 1, 0}, 0.1f, {0, 0, 1}, 20.0f)) << "passes beside it";
    // The trigger is met at 5 - 1.1 = 3.9, well before the ball at about 9.48.
    const std::optional<RayHit> volume =
        world.SphereCast({0, 1, 0}, 0.1f, {0, 0, 1}, 20.0f, ALL_LAYERS, QueryTriggers::Collide);
    ASSERT_TRUE(volume);
    EXPECT_NE(volume->body, ball) << "the trigger is met first when asked for";

    LogCapture log;
    EXPECT_FALSE(world.SphereCast({0, 1, 0}, std::nanf(""), {0, 0, 1}, 20.0f));
    EXPECT_FALSE(world.SphereCast({0, 1, 0}, -1.0f, {0, 0, 1}, 20.0f));
    // Each refused cast logs exactly one line, which is why the capture starts only here.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("sphere cast"));
}

} // namespace
} // namespace engine

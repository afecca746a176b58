/*
 * Moves bodies through a PhysicsWorld and compares where they end with distances worked out from
 * their shapes. Dynamic bodies are driven by Step, kinematic characters by MoveCharacter, both
 * against the floor and wall the fixture builds. Positions are shape centres, so a resting height
 * is half the shape's height, and most tolerances are multiples of SKIN because a body may stop
 * slightly short of a surface. The last tests cover bodies that do not block and input that is
 * refused or corrected.
 */
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SlideMover.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Fifty steps make one second, so Run(50) lets a velocity of 2 carry a body 2 units.
constexpr float STEP = 0.02f;
constexpr float SKIN = SlideMover::SKIN;

// The test framework builds a new fixture for each test, so bodies, layer tables and ids never
// carry over from one to the next.
class PhysicsWorldMotionTest : public ::testing::Test {
protected:
    PhysicsWorldMotionTest() {
        // A 20 x 20 floor with its top at y = 0 and a wall whose face is at x = 2.
        floor = Add(BoxShape{{10, 0.5f, 10}}, {0, -0.5f, 0});
        // Half extents again: x runs from 2 to 3, y from 0 to 6 and z from -10 to 10.
        wall = Add(BoxShape{{0.5f, 3, 10}}, {2.5f, 3, 0});
    }

    // Velocity, layer, group and rotation keep the BodyDesc defaults; tests that need other values
    // fill a BodyDesc themselves.
    BodyId Add(const Shape& shape, const glm::vec3& position, BodyKind kind = BodyKind::Static,
               bool trigger = false) {
        BodyDesc desc;
        desc.shape = shape;
        desc.position = position;
        desc.kind = kind;
        desc.trigger = trigger;
        return world.CreateBody(desc);
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.Step(STEP);
        }
    }

    PhysicsWorld world;
    BodyId floor;
    BodyId wall;
};

TEST_F(PhysicsWorldMotionTest, DynamicBodyFallsAndRestsOnTheFloor) {
    const BodyId ball = Add(SphereShape{0.5f}, {0, 3, 0}, BodyKind::Dynamic);
    // The 2.5 drop takes about 0.71 s under 9.81, so three seconds leave ample time to settle.
    Run(150);
    EXPECT_NEAR(world.Position(ball).y, 0.5f, 2.0f * SKIN);
    // Tighter than the line above on the low side: the ball may hover by up to two skins but may
    // not sink more than a millimetre.
    EXPECT_GE(world.Position(ball).y, 0.5f - 1e-3f);
    EXPECT_LT(std::abs(world.Velocity(ball).y), 9.81f * STEP * 1.01f) << "only one step of gravity builds up";
}

TEST_F(PhysicsWorldMotionTest, WallStopsTheVelocityIntoItAndKeepsTheRest) {
    BodyDesc desc;
    desc.shape = CapsuleShape{0.4f, 1.8f};
    // Starts one skin above the floor, so the capsule begins neither embedded nor noticeably
    // falling. Its 1.8 is the whole height, caps included, hence 0.9.
    desc.position = {0, 0.9f + SKIN, 0};
    desc.kind = BodyKind::Dynamic;
    desc.velocity = {5, 0, 2};
    const BodyId walker = world.CreateBody(desc);
    // Unhindered, x would reach 5; the wall stops it at 2 - 0.4 = 1.6 after about 0.32 s, and the
    // remaining steps test that z keeps its full speed.
    Run(50);
    const glm::vec3 at = world.Position(walker);
    EXPECT_NEAR(at.x, 2.0f - 0.4f, 2.0f * SKIN);
    EXPECT_LE(at.x, 1.6f);
    EXPECT_NEAR(at.z, 2.0f, 0.05f) << "sliding along the wall keeps the motion along it";
    EXPECT_NEAR(world.Velocity(walker).x, 0.0f, 1e-3f);
    EXPECT_NEAR(world.Velocity(walker).z, 2.0f, 1e-3f);
    EXPECT_NEAR(at.y, 0.9f, 2.0f * SKIN);
}

TEST_F(PhysicsWorldMotionTest, KinematicAndStaticBodiesAreNotIntegrated) {
    const BodyId carried = Add(SphereShape{0.5f}, {-5, 3, 0}, BodyKind::Kinematic);
    // Gives the body something to integrate: ten steps at speed 1 would shift it by 0.2, and
    // gravity would lower it. The exact comparisons below allow no drift at all.
    world.SetVelocity(carried, {1, 0, 0});
    Run(10);
    EXPECT_EQ(world.Position(carried), glm::vec3(-5, 3, 0));
    EXPECT_EQ(world.Position(floor), glm::vec3(0, -0.5f, 0));
}

TEST_F(PhysicsWorldMotionTest, DynamicTriggerFallsThroughTheFloor) {
    const BodyId ghost = Add(SphereShape{0.5f}, {0, 1, 0}, BodyKind::Dynamic, true);
    Run(50);
    EXPECT_LT(world.Position(ghost).y, -3.0f) << "4.9 m in one second of falling";
}

TEST_F(PhysicsWorldMotionTest, CharacterSlidesAlongAWallAndStaysGrounded) {
    const BodyId player = Add(CapsuleShape{0.4f, 1.8f}, {1, 0.9f + SKIN, 0}, BodyKind::Kinematic);
    // Asks for x = 3, past the limit of 1.6. The part into the wall is lost while the z part is
    // still carried out in full within the same call.
    const MoveResult result = world.MoveCharacter(player, {2, 0, 1});
    const glm::vec3 at = world.Position(player);
    EXPECT_NEAR(at.x, 1.6f, 2.0f * SKIN);
    EXPECT_LE(at.x, 1.6f);
    EXPECT_NEAR(at.z, 1.0f, 1e-3f);
    // Only the wall counts as a contact here; being grounded is reported separately, although the
    // floor is not among the listed normals.
    EXPECT_EQ(result.contactCount, 1);
    EXPECT_NEAR(result.contactNormals[0].x, -1.0f, 1e-3f);
    EXPECT_TRUE(result.grounded);
    EXPECT_NEAR(result.moved.z, 1.0f, 1e-3f);
}

TEST_F(PhysicsWorldMotionTest, CharacterStopsInACornerAndNeverTunnels) {
    // This second wall has its face at z = 2.5 - 0.5 = 2, so with a radius of 0.4 both x and z are
    // limited to 1.6.
    Add(BoxShape{{10, 3, 0.5f}}, {0, 3, 2.5f});
    const BodyId player = Add(CapsuleShape{0.4f, 1.8f}, {0, 0.9f + SKIN, 0}, BodyKind::Kinematic);
    // Pressing into both walls and the floor over and over makes any small creep per call add up
    // until it breaks the bounds below.
    for (int i = 0; i < 20; ++i) {
        world.MoveCharacter(player, {0.7f, -0.1f, 0.5f});
    }
    const glm::vec3 at = world.Position(player);
    EXPECT_LE(at.x, 1.6f);
    EXPECT_LE(at.z, 1.6f);
    // The lower bounds catch the opposite error, a character that gets stuck before it reaches the
    // corner.
    EXPECT_GT(at.x, 1.5f);
    EXPECT_GT(at.z, 1.5f);
    EXPECT_GE(at.y, 0.9f - 1e-3f);

    // One huge move through a thin wall is stopped as well.
    const BodyId thin = Add(BoxShape{{0.05f, 3, 10}}, {-3, 3, 0});
    // The near face is at -2.95, so the centre may not pass -2.55. Testing only the end point,
    // near x = -48, would miss a wall just 0.1 thick, so the whole path has to be swept.
    world.MoveCharacter(player, {-50, 0, 0});
    EXPECT_GE(world.Position(player).x, -3.0f + 0.05f + 0.4f);
    EXPECT_TRUE(world.Exists(thin));
}

TEST_F(PhysicsWorldMotionTest, CharacterClimbsStepsUpToItsStepHeightOnly) {
    // Stairs rising 0.35 (more than the capsule's round bottom rolls over) per 0.5 along -x, from x = -0.5.
    for (int i = 1; i <= 3; ++i) {
        // Each stair is a solid box standing on the floor. The third has its top at 1.05 and spans
        // x from -1.5 to -2.0; all are 6 deep in z, which puts both characters' lanes on them.
        const float top = 0.35f * static_cast<float>(i);
        Add(BoxShape{{0.25f, 0.5f * top, 3}}, {-0.75f - 0.5f * static_cast<float>(i - 1), 0.5f * top, 0});
    }
    const BodyId climber = Add(CapsuleShape{0.3f, 1.8f}, {0, 0.9f + SKIN, 0}, BodyKind::Kinematic);
    const BodyId walker = Add(CapsuleShape{0.3f, 1.8f}, {0, 0.9f + SKIN, 2}, BodyKind::Kinematic);
    // Eighteen moves of 0.1 add up to 1.8, which ends over the third stair. The small downward
    // part keeps the capsule pressed to the ground between steps.
    for (int i = 0; i < 18; ++i) {
        world.MoveCharacter(climber, {-0.1f, -0.05f, 0}, 0.4f);
        world.MoveCharacter(walker, {-0.1f, -0.05f, 0}, 0.0f);
    }
    EXPECT_NEAR(world.Position(climber).y, 1.05f + 0.9f, 3.0f * SKIN) << "on the third stair";
    EXPECT_NEAR(world.Position(climber).x, -1.8f, 0.05f);
    EXPECT_NEAR(world.Position(walker).y, 0.9f, 3.0f * SKIN);
    // The first riser is at x = -0.5, so a capsule of radius 0.3 stops with its centre at -0.2.
    EXPECT_NEAR(world.Position(walker).x, -0.5f + 0.3f, 2.0f * SKIN)
        << "without a step height stairs are walls";

    // A ledge higher than the step height (and the half radius a round bottom rolls over) stops a climber
    // too.
    const BodyId kerbed = Add(CapsuleShape{0.3f, 1.8f}, {0, 0.9f + SKIN, -5}, BodyKind::Kinematic);
    // The top is at 0.5, above the step height of 0.3, and the face is at x = -0.75. At z = -5 it
    // is clear of the stairs, which end at z = -3.
    Add(BoxShape{{0.25f, 0.25f, 1}}, {-1, 0.25f, -5});
    for (int i = 0; i < 10; ++i) {
        world.MoveCharacter(kerbed, {-0.1f, -0.05f, 0}, 0.3f);
    }
    EXPECT_NEAR(world.Position(kerbed).y, 0.9f, 3.0f * SKIN);
    EXPECT_NEAR(world.Position(kerbed).x, -0.75f + 0.3f, 2.0f * SKIN);
}

TEST_F(PhysicsWorldMotionTest, CharacterInTheAirIsNotGroundedAndLandsOnTheFloor) {
    const BodyId player = Add(SphereShape{0.5f}, {0, 2, 0}, BodyKind::Kinematic);
    EXPECT_FALSE(world.MoveCharacter(player, {0.1f, -0.1f, 0}).grounded);
    // Asks for far more than the 1.4 or so of free fall left, so the floor has to cut the move
    // short and be reported as ground.
    const MoveResult landing = world.MoveCharacter(player, {0, -5, 0});
    EXPECT_TRUE(landing.grounded);
    EXPECT_NEAR(landing.groundNormal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(world.Position(player).y, 0.5f, 2.0f * SKIN);
}

TEST_F(PhysicsWorldMotionTest, CharacterPushedIntoABoxIsMovedOutOfIt) {
    const BodyId player = Add(SphereShape{0.5f}, {1.8f, 1, 0}, BodyKind::Kinematic);
    // The sphere reaches x = 2.3, 0.3 into the wall. A zero move still resolves the overlap,
    // pushing the centre back to 2 - 0.5 = 1.5.
    world.MoveCharacter(player, {0, 0, 0});
    EXPECT_NEAR(world.Position(player).x, 1.5f, 2e-3f);
}

// Resting a hair deep in the floor is left alone; pushed in beyond a millimetre, the character comes out,
// whether the floor is under a capsule's round bottom, a sphere or a box's flat one.
TEST_F(PhysicsWorldMotionTest, OnlyACharacterPushedInBeyondAMillimetreIsMovedOut) {
    // depth is how far the shape's lowest point starts below the floor's top at y = 0.
    struct Case {
        Shape shape;
        float halfHeight;
        float depth;
        bool pushedOut;
    };
    const Case cases[] = {
        {CapsuleShape{0.3f, 1.8f}, 0.9f, 0.0003f, false}, {CapsuleShape{0.3f, 1.8f}, 0.9f, 0.002f, true},
        {CapsuleShape{0.3f, 1.8f}, 0.9f, 0.05f, true},    {SphereShape{0.5f}, 0.5f, 0.0003f, false},
        {SphereShape{0.5f}, 0.5f, 0.002f, true},          {BoxShape{{0.3f, 0.3f, 0.3f}}, 0.3f, 0.002f, true},
    };
    // Spacing of 1.5 exceeds the widest shape's 1.0, so the characters do not touch each other,
    // and the last, at x = -0.5, is still clear of the wall.
    float x = -8.0f;
    for (const Case& c : cases) {
        const float y = c.halfHeight - c.depth;
        const BodyId player = Add(c.shape, {x, y, -5}, BodyKind::Kinematic);
        world.MoveCharacter(player, {0, 0, 0});
        if (c.pushedOut) {
            EXPECT_NEAR(world.Position(player).y, c.halfHeight, 5e-4f) << "from " << c.depth << " deep";
        } else {
            // Compared exactly: within the tolerance the position must not change by even a
            // rounding step, or a resting character would jitter.
            EXPECT_EQ(world.Position(player).y, y) << "from " << c.depth << " deep";
        }
        x += 1.5f;
    }
}

TEST_F(PhysicsWorldMotionTest, TriggersGroupsAndLayersThatDoNotCollideLetTheCharacterThrough) {
    Add(BoxShape{{0.5f, 3, 10}}, {-2.5f, 3, 0}, BodyKind::Static, true);
    BodyDesc desc;
    desc.shape = SphereShape{0.5f};
    desc.position = {0, 1, 0};
    desc.kind = BodyKind::Kinematic;
    desc.group = 4;
    desc.layer = 9;
    const BodyId player = world.CreateBody(desc);
    desc.shape = BoxShape{{0.2f, 0.2f, 0.2f}};
    desc.position = {0, 1, 1};
    world.CreateBody(desc);

    // The trigger fills x from -3 to -2, right across the path to -4.
    world.MoveCharacter(player, {-4, 0, 0});
    EXPECT_NEAR(world.Position(player).x, -4.0f, 1e-4f) << "a trigger does not block";
    world.MoveCharacter(player, {4, 0, 2});
    EXPECT_NEAR(world.Position(player).z, 2.0f, 1e-4f) << "a body of the same group does not block";

    // The path to x = 10 crosses the wall at x from 2 to 3. Clearing the pair of layers 9 and 0 is
    // what opens it, as the wall was created on layer 0.
    LayerCollisionTable table;
    table.SetCollides(9, 0, false);
    world.SetLayerCollisions(table);
    world.MoveCharacter(player, {10, 0, 0});
    EXPECT_NEAR(world.Position(player).x, 10.0f, 1e-4f) << "the wall's layer does not collide";
}

TEST_F(PhysicsWorldMotionTest, BadInputIsLoggedAndChangesNothing) {
    // Captures the log before the first bad call, and the lines add up over the test, so each
    // check looks for a different phrase.
    LogCapture log;
    const BodyId player = Add(SphereShape{0.5f}, {0, 1, 0}, BodyKind::Kinematic);
    // One bad component is enough to refuse the whole call; the exact comparisons below show that
    // no valid component was applied by itself.
    world.MoveCharacter(player, {std::nanf(""), 0, 0});
    world.SetTransform(player, {0, std::nanf(""), 0}, glm::quat{1, 0, 0, 0});
    world.SetVelocity(player, {0, 0, INFINITY});
    EXPECT_EQ(world.Position(player), glm::vec3(0, 1, 0));
    EXPECT_EQ(world.Velocity(player), glm::vec3(0));
    world.Step(-1.0f);
    EXPECT_TRUE(log.Contains("refused"));

    // A zero quaternion cannot be normalized, so the body must end with the identity rotation.
    world.SetTransform(player, {0, 1, 0}, glm::quat{0, 0, 0, 0});
    EXPECT_EQ(world.Rotation(player), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(log.Contains("not a rotation"));

    world.DestroyBody(player);
    // The handle outlives its body; using it afterwards logs a message instead of touching another
    // body.
    world.SetVelocity(player, {1, 0, 0});
    EXPECT_TRUE(log.Contains("unknown body"));

    const BodyId flat = Add(SphereShape{-2.0f}, {0, 1, 0});
    EXPECT_TRUE(log.Contains("too small"));
    std::array<BodyId, 2> out{};
    // The mask ~1u leaves out layer 0, where all these bodies are, so nothing is found.
    EXPECT_EQ(world.OverlapSphere({0, 2.9f, 0}, 1.0f, out, ~1u), 0u);
    // The probe reaches down to y = 1.9, clear of the floor. A radius of 2 puts the body's top at
    // 3, inside the probe; a body shrunk to a tiny radius at y = 1 would be missed.
    EXPECT_EQ(world.OverlapSphere({0, 2.9f, 0}, 1.0f, out), 1u) << "a radius of -2 is taken as 2";
    EXPECT_EQ(out[0], flat);
}

} // namespace
} // namespace engine

/*
 * Checks that a character's repeated standing move, which may be answered from memory, never
 * differs from a newly swept one. Each case warms up one world with repeated moves and then
 * changes it, while a second world gets the same change before its first move; the two results
 * must match exactly. A last test varies the move and the starting place instead of the
 * surroundings.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SlideMover.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// What a standing character asks every step: its own weight pressing it into the floor.
constexpr glm::vec3 STAND{0.0f, -0.02f, 0.0f};
// Passed unchanged to every move, so that the step height is never what sets two moves apart.
constexpr float STEP_HEIGHT = 0.3f;

// A character standing on a floor, a crate a metre away and a post far off; layer 5 passes layer 0.
struct Yard {
    // Box shapes take half extents: the floor's 0.5 at y = -0.5 puts its top at 0. The crate's
    // near side is at x = 0.7, which leaves 0.3 between it and the capsule of radius 0.4.
    Yard() {
        floor = Add(BoxShape{{10, 0.5f, 10}}, {0, -0.5f, 0});
        crate = Add(BoxShape{{0.3f, 0.3f, 0.3f}}, {1, 0.3f, 0});
        post = Add(BoxShape{{0.2f, 1, 0.2f}}, {8, 1, 8});
        BodyDesc desc;
        desc.shape = CapsuleShape{0.4f, 1.8f};
        // Half the height of 1.8 plus the skin leaves the feet one skin above the floor, where a
        // standing character rests.
        desc.position = {0, 0.9f + SlideMover::SKIN, 0};
        desc.kind = BodyKind::Kinematic;
        // The group takes effect once another body shares it; one case puts the floor into group 3
        // so that the character no longer stands on it.
        desc.group = 3;
        character = world.CreateBody(desc);
        LayerCollisionTable table;
        // Nothing is on layer 5 at first. The pair is switched off here so that a case only has to
        // move a body to that layer.
        table.SetCollides(0, 5, false);
        world.SetLayerCollisions(table);
    }
    BodyId Add(const Shape& shape, const glm::vec3& position) {
        BodyDesc desc;
        desc.shape = shape;
        desc.position = position;
        return world.CreateBody(desc);
    }

    PhysicsWorld world;
    BodyId floor;
    BodyId crate;
    BodyId post;
    BodyId character;
};

// Compares for exact equality, with no tolerance, since a recalled move must be the very same
// result. The count is asserted first because the loop reads both arrays up to it.
void ExpectSame(const MoveResult& a, const MoveResult& b) {
    EXPECT_EQ(a.moved, b.moved);
    EXPECT_EQ(a.grounded, b.grounded);
    EXPECT_EQ(a.groundNormal, b.groundNormal);
    ASSERT_EQ(a.contactCount, b.contactCount);
    for (int i = 0; i < a.contactCount; ++i) {
        EXPECT_EQ(a.contactNormals[static_cast<size_t>(i)], b.contactNormals[static_cast<size_t>(i)]);
    }
}

// One way of disturbing a yard. It is applied to two separate yards, so it must find its bodies
// through the yard it is given.
struct Change {
    std::string name;
    std::function<void(Yard&)> apply;
    // Whether the change alters what the standing move gives (else it only must not break it).
    bool matters = true;
};

// After standing still for a while, each change near the character gives the move a fresh sweep would give
// in the same world, never the one from before the change.
TEST(MoveMemoryTest, AStandingMoveAfterAChangeNearItIsWhatAFreshMoveGives) {
    const std::vector<Change> changes = {
        {"the floor switched off", [](Yard& y) { y.world.SetEnabled(y.floor, false); }},
        {"the floor removed", [](Yard& y) { y.world.DestroyBody(y.floor); }},
        {"the floor made a trigger", [](Yard& y) { y.world.SetTrigger(y.floor, true); }},
        {"the floor on a layer that passes", [](Yard& y) { y.world.SetLayer(y.floor, 5); }},
        {"the floor in the character's group", [](Yard& y) { y.world.SetGroup(y.floor, 3); }},
        {"the floor shrunk from under it",
         [](Yard& y) {
             // The half height drops from 0.5 to 0.2 around the same centre, so the top sinks from
             // 0 to -0.3.
             y.world.SetShape(y.floor, BoxShape{{10, 0.2f, 10}});
         }},
        {"the floor lowered",
         [](Yard& y) {
             y.world.SetTransform(y.floor, {0, -0.6f, 0}, {1, 0, 0, 0});
         }},
        {"the crate pushed into it",
         [](Yard& y) {
             // The crate's near side moves to x = 0.2, inside the capsule's radius of 0.4.
             y.world.SetTransform(y.crate, {0.5f, 0.3f, 0}, {1, 0, 0, 0});
         }},
        {"a box dropped onto its feet",
         [](Yard& y) {
             // The box reaches up to y = 0.15 and from x = -0.1 to 0.5, so a body that wasn't
             // there before overlaps the feet.
             y.Add(BoxShape{{0.3f, 0.1f, 0.3f}}, {0.2f, 0.05f, 0});
         }},
        {"the character lifted",
         [](Yard& y) {
             // The feet are now at 0.6, far more than the 0.02 of the standing move above the
             // floor.
             y.world.SetTransform(y.character, {0, 1.5f, 0}, {1, 0, 0, 0});
         }},
        {"the layers no longer colliding",
         [](Yard& y) {
             LayerCollisionTable table;
             table.SetCollides(0, 0, false);
             y.world.SetLayerCollisions(table);
         }},
        {"the character on a layer that passes", [](Yard& y) { y.world.SetLayer(y.character, 5); }},
        {"the post moved far off",
         [](Yard& y) {
             y.world.SetTransform(y.post, {9, 1, 9}, {1, 0, 0, 0});
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Yard standing;
        const MoveResult still = standing.world.MoveCharacter(standing.character, STAND, STEP_HEIGHT);
        ASSERT_EQ(still.moved, glm::vec3(0.0f)) << "the character stands";
        ASSERT_TRUE(still.grounded);
        // Repeats give a remembered result the chance to be used, and none may drift from the
        // first.
        for (int i = 0; i < 5; ++i) {
            ExpectSame(standing.world.MoveCharacter(standing.character, STAND, STEP_HEIGHT), still);
        }
        change.apply(standing);
        const MoveResult after = standing.world.MoveCharacter(standing.character, STAND, STEP_HEIGHT);

        // This yard has made no move before the change, so it has nothing to recall and its result
        // is the reference.
        Yard fresh;
        change.apply(fresh);
        const MoveResult expected = fresh.world.MoveCharacter(fresh.character, STAND, STEP_HEIGHT);
        ExpectSame(after, expected);
        EXPECT_EQ(standing.world.Position(standing.character), fresh.world.Position(fresh.character));
        // Guards the test itself: if the change made no difference, an outdated result would pass
        // the comparison above unnoticed.
        if (change.matters) {
            EXPECT_TRUE(expected.moved != still.moved || expected.grounded != still.grounded ||
                        expected.contactCount != still.contactCount)
                << "the change makes a difference to the move";
        }
    }
}

// Another move from the same place, or the same move from elsewhere, is swept for itself.
TEST(MoveMemoryTest, OnlyTheSameMoveFromTheSamePlaceIsRecalled) {
    Yard yard;
    yard.world.MoveCharacter(yard.character, STAND, STEP_HEIGHT);
    // Same place but another move: recalling the standing result would give 0 in x instead of
    // 0.02.
    const MoveResult walk = yard.world.MoveCharacter(yard.character, {0.02f, -0.02f, 0}, STEP_HEIGHT);
    EXPECT_NEAR(walk.moved.x, 0.02f, 1e-6f);

    // The walk has shifted the character, so this is the old move from a new place. The repeat
    // after it sets up the same question for the jump, which must not be answered with the
    // standing result.
    const MoveResult standing = yard.world.MoveCharacter(yard.character, STAND, STEP_HEIGHT);
    yard.world.MoveCharacter(yard.character, STAND, STEP_HEIGHT);
    const MoveResult jump = yard.world.MoveCharacter(yard.character, {0, 0.5f, 0}, STEP_HEIGHT);
    EXPECT_NEAR(jump.moved.y, 0.5f, 1e-6f);
    EXPECT_FALSE(jump.grounded);
    EXPECT_EQ(standing.moved, glm::vec3(0.0f));
}

} // namespace
} // namespace engine

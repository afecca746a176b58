/*
 * Builds one object from a JSON scene entry, checks the fields its components received, then casts
 * a ray at it. Order matters: the physics types are registered first, the batch closes before the
 * object is looked up, and one step runs before the ray.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Colliders authored in a scene file load with their fields and take part in queries.
TEST(PhysicsTypesTest, CollidersLoadFromSceneData) {
    RegisterPhysicsTypes();
    World world;
    const Json entry = Json::parse(R"({
        "name": "Wall", "position": [0, 1, 5],
        "components": [{"type": "BoxCollider", "size": [4, 2, 0.5], "center": [0, 0, 0], "isTrigger": false},
                       {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})");
    {
        World::Batch batch(world);
        ObjectBuilder builder(world, "test");
        builder.Add(entry, nullptr);
        builder.Finish();
        EXPECT_EQ(builder.ErrorCount(), 0);
    }
    GameObject* wall = world.FindByPath("Wall");
    ASSERT_NE(wall, nullptr);
    auto* box = wall->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, glm::vec3(4, 2, 0.5f));
    EXPECT_TRUE(wall->GetComponent<Rigidbody>()->isKinematic);

    world.Step(0.02);
    auto hit = world.System<PhysicsSystem>().Raycast({0, 1, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    // JSON size is the full extent, unlike BoxShape's half extents: centred at z = 5 and 0.5
    // thick, the near face is at 5 - 0.25 = 4.75.
    EXPECT_NEAR(hit->point.z, 4.75f, 1e-3f);
}

} // namespace
} // namespace engine

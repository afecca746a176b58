/*
 * Takes the navigation components through the whole engine path: JSON entries become objects
 * through ObjectBuilder, their fields are checked, and the world is stepped until the agent should
 * have arrived. The component types are registered before the builder meets their names. No mesh
 * is built by hand here; the agent has to find its way using the surfaces in the world.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A floor, a wall and a walker authored as scene data load with their fields, and the walker goes round.
TEST(NavTypesTest, SurfacesAndAgentsLoadFromSceneDataAndWalk) {
    RegisterNavTypes();
    World world;
    const Json entries = Json::parse(R"([
        {"name": "Floor", "position": [0, -0.1, 0],
         "components": [{"type": "NavMeshSurface", "size": [20, 0.2, 20]}]},
        {"name": "Wall", "position": [0, 1.25, 0],
         "components": [{"type": "NavMeshSurface", "walkable": false, "size": [1, 2.5, 8]}]},
        {"name": "Walker", "position": [-5, 0, 0],
         "components": [{"type": "NavMeshAgent", "speed": 2.5, "stoppingDistance": 0.25, "avoidancePriority": 20,
                         "updateRotation": false}]}])");
    {
        // The inner scope ends the batch before any object is looked up or the world is stepped.
        World::Batch batch(world);
        ObjectBuilder builder(world, "test");
        for (const Json& entry : entries) {
            builder.Add(entry, nullptr);
        }
        builder.Finish();
        EXPECT_EQ(builder.ErrorCount(), 0);
    }
    auto* wall = world.FindByPath("Wall")->GetComponent<NavMeshSurface>();
    EXPECT_FALSE(wall->walkable);
    EXPECT_EQ(wall->size, glm::vec3(1.0f, 2.5f, 8.0f));
    auto* agent = world.FindByPath("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->avoidancePriority, 20);
    EXPECT_FALSE(agent->updateRotation);

    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 0.0f}));
    // 600 steps of 0.02 s make 12 s. The way round the wall is roughly 14 m, under 6 s at 2.5 m/s,
    // which leaves ample time for speeding up and braking.
    for (int frame = 0; frame < 600; ++frame) {
        world.Step(0.02);
    }
    const glm::vec3 at = agent->GetTransform().Position();
    // The stopping distance of 0.25 plus a slack of 0.05.
    EXPECT_LE(glm::length(glm::vec2(at.x - 5.0f, at.z)), 0.3f);
}

} // namespace
} // namespace engine

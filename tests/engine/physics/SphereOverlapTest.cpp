/*
 * Runs a table of sphere-against-shape cases through SphereOverlap::Touches, with both sides
 * shifted by one offset, and compares each answer with the expected one.
 */
#include "engine/physics/SphereOverlap.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

struct Case {
    const char* name;
    Shape shape;
    glm::quat rotation;
    // Relative to the shape's own centre; the loop adds the same offset to both.
    glm::vec3 center;
    float radius;
    bool touches;
};

// The quaternion constructor takes w first, so this is no turn at all.
const glm::quat IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};
const glm::quat TURN_45_Y = glm::angleAxis(glm::radians(45.0f), glm::vec3{0.0f, 1.0f, 0.0f});
const glm::quat TURN_90_Z = glm::angleAxis(glm::radians(90.0f), glm::vec3{0.0f, 0.0f, 1.0f});

TEST(SphereOverlap, ExactAgainstEveryShape) {
    // Box sizes are half extents, and a capsule's second number is its full height with caps:
    // radius 0.5 and height 2 put the cap centres at y = ±0.5. Just touching counts, as 2.0 equals
    // 1 + 1. Near the rim, (0.45, 1.2) lies about 0.83 from the upper cap centre, more than 0.5 +
    // 0.2.
    const Case cases[] = {
        {"sphere apart", SphereShape{1.0f}, IDENTITY, {2.1f, 0, 0}, 1.0f, false},
        {"sphere touching", SphereShape{1.0f}, IDENTITY, {2.0f, 0, 0}, 1.0f, true},
        {"box face", BoxShape{{1, 1, 1}}, IDENTITY, {1.4f, 0, 0}, 0.5f, true},
        {"box face apart", BoxShape{{1, 1, 1}}, IDENTITY, {1.6f, 0, 0}, 0.5f, false},
        // Inside the bounding cube but off the rounded corner region.
        {"box corner apart", BoxShape{{1, 1, 1}}, IDENTITY, {1.4f, 1.4f, 1.4f}, 0.6f, false},
        {"box corner", BoxShape{{1, 1, 1}}, IDENTITY, {1.3f, 1.3f, 1.3f}, 0.6f, true},
        // Turned 45 degrees, the box reaches sqrt(2) along x.
        {"turned box", BoxShape{{1, 1, 1}}, TURN_45_Y, {1.8f, 0, 0}, 0.5f, true},
        {"turned box apart", BoxShape{{1, 1, 1}}, TURN_45_Y, {2.0f, 0, 0}, 0.5f, false},
        {"sphere inside box", BoxShape{{5, 5, 5}}, IDENTITY, {0, 0, 0}, 0.1f, true},
        {"capsule side", CapsuleShape{0.5f, 2.0f}, IDENTITY, {0.9f, 0.5f, 0}, 0.5f, true},
        {"capsule cap", CapsuleShape{0.5f, 2.0f}, IDENTITY, {0, 1.4f, 0}, 0.5f, true},
        {"capsule above cap", CapsuleShape{0.5f, 2.0f}, IDENTITY, {0, 1.6f, 0}, 0.5f, false},
        {"capsule near cap rim", CapsuleShape{0.5f, 2.0f}, IDENTITY, {0.45f, 1.2f, 0}, 0.2f, false},
        {"lying capsule", CapsuleShape{0.5f, 2.0f}, TURN_90_Z, {1.4f, 0, 0}, 0.5f, true},
        {"lying capsule apart", CapsuleShape{0.5f, 2.0f}, TURN_90_Z, {0, 1.1f, 0}, 0.5f, false},
    };
    // Away from the origin, an answer that ignored the shape's position would be wrong.
    const glm::vec3 offset{10.0f, -3.0f, 7.0f};
    for (const Case& c : cases) {
        EXPECT_EQ(SphereOverlap::Touches(c.shape, offset, c.rotation, offset + c.center, c.radius), c.touches)
            << c.name;
    }
}

} // namespace
} // namespace engine

#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

// A box in world space: a floor slab, a ramp (a tilted slab) or the solid footprint of an obstacle.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation = glm::identity<glm::quat>();

    std::array<glm::vec3, 8> Corners() const;
    // Finite, with every half extent above zero.
    bool IsValid() const;

    bool operator==(const NavBox&) const = default;
};

// What a walkable mesh is built from. The top faces of walkable boxes become floor where their slope allows;
// obstacles are solid, so nothing inside or under them is walkable even when they are taller than an agent.
struct NavGeometry {
    std::vector<NavBox> walkables;
    std::vector<NavBox> obstacles;

    bool operator==(const NavGeometry&) const = default;
};

} // namespace engine

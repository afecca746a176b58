#pragma once

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace engine::navtest {

// A 20 m square floor with its top at y = 0.
inline NavBox Floor(float halfSize = 10.0f) {
    return {{0.0f, -0.1f, 0.0f}, {halfSize, 0.1f, halfSize}};
}

// A wall across the straight line from (-5, 0, 0) to (5, 0, 0), taller than an agent, so that only the
// obstacle marking (not the missing headroom) keeps its inside off the mesh.
inline NavBox Wall() {
    return {{0.0f, 1.25f, 0.0f}, {0.5f, 1.25f, 4.0f}};
}

// A closed square ring of walls around (6, 0, 6): the floor inside is an island no one outside can reach.
inline std::vector<NavBox> Ring() {
    const float c = 6.0f;
    return {{{c, 1.25f, c - 1.1f}, {1.2f, 1.25f, 0.1f}},
            {{c, 1.25f, c + 1.1f}, {1.2f, 1.25f, 0.1f}},
            {{c - 1.1f, 1.25f, c}, {0.1f, 1.25f, 1.2f}},
            {{c + 1.1f, 1.25f, c}, {0.1f, 1.25f, 1.2f}}};
}

// Floor(), an upper floor 2 m up along its far edge, and a 20-degree ramp up to it from the ground.
inline NavGeometry TwoFloors() {
    const float angle = glm::radians(20.0f);
    const float length = 2.0f / std::sin(angle);
    const float run = length * std::cos(angle);
    // The slab's top face runs from the ground at z = 4 - run up to the upper floor's edge at z = 4.
    const NavBox ramp{{0.0f, 1.0f - 0.1f * std::cos(angle), 4.0f - run / 2.0f + 0.1f * std::sin(angle)},
                      {1.5f, 0.1f, length / 2.0f},
                      glm::angleAxis(-angle, glm::vec3{1, 0, 0})};
    const NavBox upper{{0.0f, 1.9f, 7.0f}, {5.0f, 0.1f, 3.0f}};
    return {{Floor(), upper, ramp}, {}};
}

inline std::shared_ptr<NavMesh> BuildMesh(const NavGeometry& geometry, NavBuildSettings settings = {}) {
    auto result = NavMeshBuilder(settings).Build(geometry);
    EXPECT_TRUE(result.mesh) << "the test scene should build";
    return std::shared_ptr<NavMesh>(std::move(result.mesh));
}

inline std::shared_ptr<NavMesh> FloorWithWall() {
    return BuildMesh({{Floor()}, {Wall()}});
}

// Steps a crowd at the physics rate, calling watch after every step.
template <typename Watch> void Simulate(NavCrowd& crowd, float seconds, Watch&& watch) {
    constexpr float STEP = 0.02f;
    for (float t = 0.0f; t < seconds; t += STEP) {
        crowd.Update(STEP);
        watch();
    }
}

inline void Simulate(NavCrowd& crowd, float seconds) {
    Simulate(crowd, seconds, [] {});
}

inline float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace engine::navtest

#pragma once

namespace engine {

// How finely the walkable mesh samples the scene and which agent it is made for. The mesh keeps agents of
// this radius clear of walls and obstacles; smaller cells follow edges more closely but build more slowly.
struct NavBuildSettings {
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;

    // Every size above zero and the slope within (0, 90) degrees.
    bool IsValid() const;

    bool operator==(const NavBuildSettings&) const = default;
};

} // namespace engine

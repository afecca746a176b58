#pragma once

namespace engine {

struct NavAgentParams {
    float radius = 0.4f;
    float height = 1.8f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    // Degrees per second, used when the crowd turns the agent to face where it walks.
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    // Lower numbers take precedence: an agent steers around agents of lower or equal number and never
    // yields to higher ones.
    int avoidancePriority = 50;
    bool updateRotation = true;
    // Search again when a path cut short by the search limits nears its end.
    bool autoRepath = true;

    bool operator==(const NavAgentParams&) const = default;
};

} // namespace engine

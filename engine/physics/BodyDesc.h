#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <variant>

namespace engine {

// Static bodies never move by themselves, kinematic ones are placed by their owner, dynamic ones are
// integrated.
enum class BodyKind { Static, Kinematic, Dynamic };

struct BoxShape {
    glm::vec3 halfExtents{0.5f};
    bool operator==(const BoxShape&) const = default;
};
struct SphereShape {
    float radius = 0.5f;
    bool operator==(const SphereShape&) const = default;
};
// Along the local Y axis; height is end to end, caps included, and never less than the diameter.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
    bool operator==(const CapsuleShape&) const = default;
};
using Shape = std::variant<BoxShape, SphereShape, CapsuleShape>;

struct BodyDesc {
    Shape shape = BoxShape{};
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    int layer = 0;
    // Opaque to the world; handed back with events and query results.
    uint64_t owner = 0;
    // Bodies sharing a non-zero group (the colliders of one rigid body) never touch or block each other.
    uint64_t group = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    bool useGravity = true;
    bool enabled = true;
};

} // namespace engine

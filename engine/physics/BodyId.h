#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// Handle to a body of a PhysicsWorld: a slot and the generation that lived in it, so a stale handle reads as
// gone.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsValid() const { return generation != 0; }
    auto operator<=>(const BodyId&) const = default;
};

} // namespace engine

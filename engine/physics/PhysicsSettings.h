#pragma once

#include "engine/physics/LayerCollisionTable.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

class World;

// The physics part of the settings: which layers never touch, and gravity. Read from
// assets/settings/Physics.json:
//
//   {"ignoredLayerPairs": [[8, 9], [8, 8]], "gravity": [0, -9.81, 0]}
struct PhysicsSettings {
    static constexpr const char* FILE = "settings/Physics.json";

    LayerCollisionTable layers;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // A missing file gives the defaults; a field that does not fit is logged and keeps its default.
    static PhysicsSettings Load(World& world, const std::string& relativePath = FILE);
};

} // namespace engine

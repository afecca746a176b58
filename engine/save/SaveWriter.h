#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class ReferenceTable;
class World;

// Writes the scene's saved state as a save file's text: for every component marked for saving (its type has
// saved fields), in scene order, exactly its saved fields by name and in declaration order; then the entries
// of the reference table that those fields and components reached, objects in scene order first. The text
// is written directly, without building the document first: a save is taken on the game thread, after every
// trade.
class SaveWriter {
public:
    SaveWriter(World& world, ReferenceTable& table) : world_(world), table_(table) {}

    std::string Write(const std::string& sceneName);

    // An instance's place as the last save wrote it. Most of a dealership stands still from one trade's save
    // to the next, and the numbers' text is the dearest part of an entry, so it is written again only for
    // what moved.
    struct Placement {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{};
        std::string positionText;
        std::string rotationText;
        std::string scaleText;
        // The save that last used it; the others' entries go.
        uint64_t save = 0;
    };

private:
    World& world_;
    ReferenceTable& table_;
    std::unordered_map<const GameObject*, Placement> placements_;
    uint64_t saves_ = 0;
};

} // namespace engine

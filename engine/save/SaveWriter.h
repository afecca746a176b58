#pragma once

#include "engine/data/TypeInfo.h"

#include <string>

namespace engine {

class ReferenceTable;
class World;

// Writes the scene's saved state as a save file's JSON: for every component marked for saving (its type has
// saved fields), in scene order, exactly its saved fields by name and in declaration order; then the entries
// of the reference table that those fields and components reached, objects in scene order first.
class SaveWriter {
public:
    SaveWriter(World& world, ReferenceTable& table) : world_(world), table_(table) {}

    Json Write(const std::string& sceneName);

private:
    World& world_;
    ReferenceTable& table_;
};

} // namespace engine

#pragma once

#include <string>

namespace engine {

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

private:
    World& world_;
    ReferenceTable& table_;
};

} // namespace engine

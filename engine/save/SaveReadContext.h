#pragma once

#include "engine/data/RefContext.h"

#include <string>

namespace engine {

class ReferenceTable;

// Reads references of a save file: only "@<id>" of its reference table, as the load bound them.
class SaveReadContext : public ReadContext {
public:
    SaveReadContext(World& world, std::string file, const ReferenceTable& table)
        : ReadContext(world, std::move(file)), table_(table) {}

    GameObject* ResolveObject(const std::string& reference) const override;
    std::optional<std::string> ResolveAsset(AssetKind kind, const std::string& reference) const override;

private:
    const ReferenceTable& table_;
};

} // namespace engine

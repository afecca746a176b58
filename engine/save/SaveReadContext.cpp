/*
 * Turns the text of a saved reference into a table id, then into the object or asset name bound to
 * it.
 */
#include "engine/save/SaveReadContext.h"

#include "engine/save/ReferenceTable.h"

namespace engine {

// Text that parses to no id gives null, without touching the table.
GameObject* SaveReadContext::ResolveObject(const std::string& reference) const {
    const std::optional<int> id = ReferenceTable::ParseText(reference);
    return id ? table_.ObjectAt(*id) : nullptr;
}

std::optional<std::string> SaveReadContext::ResolveAsset(AssetKind kind, const std::string& reference) const {
    const std::optional<int> id = ReferenceTable::ParseText(reference);
    const std::string* name = id ? table_.AssetAt(*id, kind) : nullptr;
    return name ? std::optional<std::string>(*name) : std::nullopt;
}

} // namespace engine

/*
 * Gives out table ids for the objects and assets a save refers to, noting each id once.
 */
#include "engine/save/SaveWriteContext.h"

#include "engine/save/ReferenceTable.h"

namespace engine {

// The set filters out repeats while the list keeps the order: reaching 4, 9, 4 leaves 4, 9.
int SaveWriteContext::Reach(int id) const {
    if (seen_.insert(id).second) {
        reached_.push_back(id);
    }
    return id;
}

int SaveWriteContext::IdOf(const GameObject& object) const {
    return Reach(table_.IdOf(object));
}

int SaveWriteContext::IdOf(AssetKind kind, const std::string& name) const {
    return Reach(table_.IdOf(kind, name));
}

std::string SaveWriteContext::ObjectReference(const GameObject& object) const {
    return ReferenceTable::Text(IdOf(object));
}

std::string SaveWriteContext::AssetReference(AssetKind kind, const std::string& name) const {
    return ReferenceTable::Text(IdOf(kind, name));
}

} // namespace engine

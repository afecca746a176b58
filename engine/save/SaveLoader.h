#pragma once

#include "engine/save/ObjectIndex.h"
#include "engine/save/SaveContents.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class ReadContext;
class ReferenceTable;
class World;

// Applies a checked save file to the scene just created: makes the saved instances again (named, placed and
// parented as saved; created and activated together once all exist), binds the reference table to the
// scene's objects, then sets the saved fields. What the scene lacks is logged and skipped: an entry whose
// object is not there, a component that is not there, a field whose value does not fit (it keeps its value).
class SaveLoader {
public:
    SaveLoader(World& world, ReferenceTable& table, std::string file);

    void Apply(const SaveContents& contents);

private:
    GameObject* Resolve(const SavedReference& entry);
    GameObject* Locate(const SavedReference& entry);
    GameObject* Recreate(const SavedReference& entry);
    const ObjectIndex& IndexOf(const GameObject& instance);
    void ApplyComponent(const SavedComponent& saved, const ReadContext& ctx);
    std::string Describe(const SavedReference& entry) const;

    World& world_;
    ReferenceTable& table_;
    std::string file_;
    const SaveContents* contents_ = nullptr;
    std::unique_ptr<ObjectIndex> sceneIndex_;
    std::unordered_map<const GameObject*, std::unique_ptr<ObjectIndex>> instanceIndexes_;
    // Reference id to what it came to; null when the scene lacks it.
    std::unordered_map<int, GameObject*> resolved_;
    int made_ = 0;
    int applied_ = 0;
    int skipped_ = 0;
};

} // namespace engine

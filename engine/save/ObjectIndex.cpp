#include "engine/save/ObjectIndex.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/save/TemplateOrigin.h"

namespace engine {

ObjectIndex::ObjectIndex(const World& world) {
    for (Transform* root : world.RootTransforms()) {
        Add(root->GetGameObject(), root->GetGameObject().Name());
    }
}

ObjectIndex::ObjectIndex(const GameObject& instanceRoot) {
    for (Transform* child : instanceRoot.GetTransform().Children()) {
        Add(child->GetGameObject(), child->GetGameObject().Name());
    }
}

void ObjectIndex::Add(GameObject& object, const std::string& path) {
    if (object.GetComponent<TemplateOrigin>()) {
        return;
    }
    auto& samePath = byPath_[path];
    places_.emplace(&object, Place{path, static_cast<int>(samePath.size())});
    samePath.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        Add(child->GetGameObject(), path + "/" + child->GetGameObject().Name());
    }
}

std::optional<ObjectIndex::Place> ObjectIndex::PlaceOf(const GameObject& object) const {
    auto it = places_.find(&object);
    return it == places_.end() ? std::nullopt : std::optional<Place>(it->second);
}

GameObject* ObjectIndex::Find(const std::string& path, int occurrence) const {
    auto it = byPath_.find(path);
    if (it == byPath_.end() || occurrence < 0 || static_cast<size_t>(occurrence) >= it->second.size()) {
        return nullptr;
    }
    return it->second[static_cast<size_t>(occurrence)];
}

} // namespace engine

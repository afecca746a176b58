/*
 * Translates between objects and the strings that name them in data, with "#" forms for objects
 * inside an instance and scene paths for the rest. Asset names pass through unchanged in both
 * directions unless a subclass overrides that.
 */
#include "engine/data/RefContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

GameObject* ReadContext::ResolveObject(const std::string& reference) const {
    if (reference == "#") {
        return instanceRoot_;
    }
    // Searching from position 0 makes rfind a plain prefix test.
    if (reference.rfind("#/", 0) == 0) {
        if (!instanceRoot_) {
            return nullptr;
        }
        Transform* t = instanceRoot_->GetTransform().Find(reference.substr(2));
        return t ? &t->GetGameObject() : nullptr;
    }
    return world_.FindByPath(reference);
}

std::optional<std::string> ReadContext::ResolveAsset(AssetKind, const std::string& reference) const {
    return reference;
}

std::string WriteContext::ObjectReference(const GameObject& object) const {
    if (instanceRoot_) {
        if (&object == instanceRoot_) {
            return "#";
        }
        if (object.GetTransform().IsChildOf(instanceRoot_->GetTransform())) {
            std::string path = object.Name();
            // Climbs from the parent and puts each name in front, stopping at the root, whose own
            // name is left out: for B under A under the root, path goes from B to A/B.
            for (const Transform* t = object.GetTransform().Parent();
                 t && &t->GetGameObject() != instanceRoot_; t = t->Parent()) {
                path = t->GetGameObject().Name() + "/" + path;
            }
            return "#/" + path;
        }
    }
    return object.Path();
}

std::string WriteContext::AssetReference(AssetKind, const std::string& name) const {
    return name;
}

} // namespace engine

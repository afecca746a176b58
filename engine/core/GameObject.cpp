/*
 * Holds an object's own state and answers questions about its place in the tree by walking up the
 * parent chain. Changes to its active flag or its components are stored here first and then handed
 * to the World, which calls the components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

// Defined here because destroying the owned components needs the complete Component type.
GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log().warn("layer {} of '{}' is outside 0..{}; kept {}", layer, Path(), LAYER_COUNT - 1, layer_);
        return;
    }
    layer_ = layer;
}

bool GameObject::ActiveInScene() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const GameObject& o = t->GetGameObject();
        // An object being destroyed counts as inactive, and so does everything below it.
        if (!o.activeSelf_ || o.destroying_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    world_.SyncLifecycle(*this);
}

std::string GameObject::Path() const {
    // One pass up to size the text and one to fill it from the end: prepending name by name costs the
    // square of the depth.
    size_t length = name_.size();
    for (const Transform* t = transform_.Parent(); t; t = t->Parent()) {
        length += t->GetGameObject().Name().size() + 1;
    }
    std::string path(length, '/');
    size_t end = length;
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const std::string& name = t->GetGameObject().Name();
        end -= name.size();
        path.replace(end, name.size(), name);
        // Steps over the separator, except at the root, where end is 0 and the unsigned value
        // would wrap. For "Bc" under "A" the length is 4: "Bc" goes in at 2, "A" at 0, giving
        // "A/Bc".
        end -= end > 0 ? 1 : 0;
    }
    return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // A remembered null would otherwise keep hiding the new component from GetComponent.
    ComponentsChanged();
    world_.IndexComponent(*c);
    world_.SyncComponent(*c);
    return c;
}

bool GameObject::IsDoomedComponent(const Component& c) {
    return c.doomed_;
}

} // namespace engine

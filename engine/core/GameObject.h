#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class World;

// A named thing in the scene: tag, layer, active flag, a transform in the object tree, and components.
class GameObject final : public Object {
public:
    static constexpr int LAYER_COUNT = 32;

    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& GetWorld() const { return world_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    // Layers run 0..31; anything else is logged and refused.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    // Active in the scene when it and every parent are active.
    bool ActiveInScene() const;
    void SetActive(bool active);
    bool IsDoomed() const { return doomed_; }

    // Path from the scene root, names joined by '/'.
    std::string Path() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Answers are remembered by type until a component is added, doomed or removed, so a look-up made every
    // step does not cast its way through the list every time.
    template <class T> T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& lookup : lookups_) {
            if (lookup.type == type) {
                return static_cast<T*>(lookup.found);
            }
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDoomedComponent(*c)) {
                found = t;
                break;
            }
        }
        lookups_.push_back({type, found});
        return found;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDoomedComponent(*c)) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !ActiveInScene()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : transform_.Children()) {
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->Parent()) {
            if (T* c = t->GetGameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

private:
    friend class World;
    struct Lookup {
        const std::type_info* type;
        // The T* found, or null.
        void* found;
    };

    static bool IsDoomedComponent(const Component& c);
    void ComponentsChanged() { lookups_.clear(); }
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !ActiveInScene()) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (Transform* child : transform_.Children()) {
            child->GetGameObject().CollectInChildren<T>(out, includeInactive);
        }
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool doomed_ = false;
    bool destroying_ = false;
    bool keptAlive_ = false;
    // Where the World keeps this object, so destroying it needs no search.
    size_t slot_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
};

} // namespace engine

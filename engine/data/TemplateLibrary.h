#pragma once

#include "engine/core/World.h"
#include "engine/data/TemplateRecipe.h"
#include "engine/data/TypeInfo.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Object templates (assets/templates/NAME.json), read once and instantiated as often as wanted. Also copies
// existing objects: every reflected field of every component is carried over, and references inside the
// copied tree point into the copy.
class TemplateLibrary : public WorldSystem {
public:
    using InstanceListener = std::function<void(GameObject& root, const std::string& templateName)>;

    explicit TemplateLibrary(World& world) : world_(world) {}

    // The template's JSON, or null (logged once) when there is no such template or it is broken.
    const Json* Find(const std::string& name);
    bool Exists(const std::string& name) { return Find(name) != nullptr; }
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    GameObject* Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject* Clone(GameObject& original, Transform* parent = nullptr);
    // Lets tests and tools add a template without a file.
    void Define(const std::string& name, Json entry);
    // Hears of every instance right after it is made (the save file records which template made it).
    void AddInstanceListener(InstanceListener listener) { instanceListeners_.push_back(std::move(listener)); }

private:
    // The root's placement of Instantiate with a position, as the parent's local values.
    struct Placement {
        Vec3 position;
        Quat rotation;
    };

    GameObject* Build(const Json& entry, const std::string& file, Transform* parent);
    // From the template's recipe when it has one; else from its file, taking the recipe when the build is
    // clean and unplaced.
    GameObject* BuildTemplate(const std::string& name, Transform* parent, const Placement* placement);
    GameObject* Announce(GameObject* root, const std::string& name);

    World& world_;
    std::map<std::string, std::optional<Json>> cache_;
    std::map<std::string, TemplateRecipe> recipes_;
    std::vector<InstanceListener> instanceListeners_;
};

} // namespace engine

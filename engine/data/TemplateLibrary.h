#pragma once

#include "engine/core/World.h"
#include "engine/data/TypeInfo.h"

#include <map>
#include <string>

namespace engine {

class GameObject;
class Transform;

// Object templates (assets/templates/NAME.json), read once and instantiated as often as wanted. Also copies
// existing objects: every reflected field of every component is carried over, and references inside the
// copied tree point into the copy.
class TemplateLibrary : public WorldSystem {
public:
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

private:
    GameObject* Build(const Json& entry, const std::string& file, Transform* parent);

    World& world_;
    std::map<std::string, std::optional<Json>> cache_;
};

} // namespace engine

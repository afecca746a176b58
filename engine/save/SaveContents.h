#pragma once

#include "engine/core/Math.h"
#include "engine/data/TypeInfo.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

enum class SavedKind { Object, Instance, Template, Picture };

// One entry of a save file's reference table, checked for shape.
struct SavedReference {
    int id = 0;
    SavedKind kind = SavedKind::Object;
    // Object: its path in the scene, or below the instance `within` (0: the scene); occurrence tells objects
    // of the same path apart.
    std::string path;
    int within = 0;
    int occurrence = 0;
    // Instance: made from the template entry `templateId` under `parent` (0: a root), then named and placed.
    int templateId = 0;
    int parent = 0;
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    // Instance: the object's name; Template, Picture: the asset's name.
    std::string name;
};

// The saved fields of one component, keyed by its object, its type and its index among the object's
// components of that type.
struct SavedComponent {
    int object = 0;
    std::string type;
    int index = 0;
    Json fields;
};

// A save file that has passed every check of shape: what is left to go wrong is the scene it meets.
struct SaveContents {
    int format = 0;
    std::string scene;
    std::vector<SavedReference> references;
    std::vector<SavedComponent> components;
    // Reference id to its place in references.
    std::map<int, size_t> byId;

    const SavedReference* Find(int id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : &references[it->second];
    }
};

} // namespace engine

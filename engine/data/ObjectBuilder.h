#pragma once

#include "engine/core/Math.h"
#include "engine/data/RefContext.h"
#include "engine/data/TemplateRecipe.h"
#include "engine/data/TypeInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

// Makes scene objects from their JSON description (scene files, templates, copies of objects):
//
//   {"name": "Stand", "template": "Stand", "tag": "Base", "layer": 8, "active": true,
//    "position": [0, 0, 4], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "BaseHandler", "enabled": true, "salePrice": 1200}],
//    "children": [ ... ]}
//
// A "template" entry starts from the template and overrides what the entry sets; its components are merged
// by type into the template's root. Its children merge by name into the children the template made: an entry
// named like one of them overrides that object's fields, components (by type) and children (by name again);
// an entry of a new name, or one with a "template" of its own, adds an object after them; an entry named by
// a path ("Frame/Seat") reaches deeper into what the template made and never adds anything. All objects are
// made first and their fields set afterwards, so references may point anywhere in what is being built. Errors
// of data name the file, the object and the field; the field keeps its default and the build goes on.
class ObjectBuilder {
public:
    ObjectBuilder(World& world, std::string file);

    // Builds one entry under parent (null for a root). As an instance (a template or a copy), "#" references
    // inside it name its own root. Call Finish once all entries are added.
    GameObject* Add(const Json& entry, Transform* parent, bool asInstance = false);
    // Sets every queued field. Run inside the same World::Batch as the Add calls.
    void Finish();
    // What the entries came to, with the values their fields were read as, so that copies can be made
    // without this builder; call it after Finish, before the batch ends. Worth keeping only when the build
    // had no error.
    TemplateRecipe Recipe() const;
    int ErrorCount() const { return errors_; }
    // Hears which entry made or filled each object, and whether its components merge by type into what a
    // template made; the scene editor maps objects back to the file this way.
    using EntryListener = std::function<void(GameObject& object, const Json& entry, bool mergesByType)>;
    void SetEntryListener(EntryListener listener) { entryListener_ = std::move(listener); }

private:
    struct PendingFields {
        Component* component;
        Json fields;
        std::shared_ptr<ReadContext> ctx;
    };

    GameObject* Build(const Json& entry, Transform* parent, const std::shared_ptr<ReadContext>& ctx,
                      int depth);
    // Sets the entry's object fields, components and children on an object already made.
    void Fill(GameObject& object, const Json& entry, const std::shared_ptr<ReadContext>& ctx, int depth,
              bool fromTemplate);
    void ApplyObjectFields(GameObject& object, const Json& entry);
    void AddComponents(GameObject& object, const Json& list, const std::shared_ptr<ReadContext>& ctx,
                       bool mergeByType);
    void Error(const GameObject& object, const std::string& message);
    void Error(const std::string& where, const std::string& message);

    World& world_;
    std::string file_;
    std::shared_ptr<ReadContext> sceneCtx_;
    std::vector<PendingFields> pending_;
    // Fields already set by Finish, kept for Recipe.
    std::vector<PendingFields> finished_;
    // Every object made, in the order made, and the last rotation each was given.
    std::vector<GameObject*> made_;
    std::unordered_map<const GameObject*, Quat> rotations_;
    int errors_ = 0;
    EntryListener entryListener_;
};

} // namespace engine

/*
 * Builds a document's objects into the World and remembers which entry each came from, so an edit
 * can go from an object to its JSON and back. Build indexes the entries by memory address, lets
 * the builder's listener match them to objects, then walks down the hierarchy to address the
 * objects that have no entry of their own. The maps hold plain pointers, so they must be forgotten
 * before the scene is taken away.
 */
#include "app/editor/SceneBinding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ObjectBuilder.h"

#include <algorithm>

namespace editor {

using engine::GameObject;
using engine::Json;

namespace {
// Every object entry of the file by its place in memory, so the builder's reports can be placed.
void IndexEntries(const Json& list, const JsonPointer& at,
                  std::unordered_map<const Json*, JsonPointer>& out) {
    if (!list.is_array()) {
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonPointer entry = at / i;
        // The key is the element's own address, so the document must not be changed or copied
        // between indexing and the end of the build.
        out.emplace(&list[i], entry);
        if (list[i].is_object() && list[i].contains("children")) {
            IndexEntries(list[i]["children"], entry / "children", out);
        }
    }
}
} // namespace

int SceneBinding::Build(engine::World& world, const Json& document, const std::string& file) {
    std::unordered_map<const Json*, JsonPointer> entries;
    IndexEntries(document["objects"], JsonPointer("/objects"), entries);
    // Objects kept alive by the last build must be let go first, or ClearScene would leave them
    // beside the new ones.
    Release(world);
    world.ClearScene();
    const std::vector<engine::Transform*> before = world.RootTransforms();
    int errors = 0;
    {
        engine::World::Batch batch(world);
        engine::ObjectBuilder builder(world, file);
        builder.SetEntryListener([&](GameObject& object, const Json& entry, bool mergesByType) {
            auto it = entries.find(&entry);
            if (it != entries.end()) {
                addresses_[&object] = {it->second, "", mergesByType,
                                       mergesByType && !entry.contains("template")};
            }
        });
        for (const Json& entry : document["objects"]) {
            if (GameObject* root = builder.Add(entry, nullptr)) {
                roots_.push_back(root);
            }
        }
        builder.Finish();
        errors = builder.ErrorCount();
    }
    built_.clear();
    for (engine::Transform* root : world.RootTransforms()) {
        // A root that was not there before came with this build, whether the file lists it or a
        // component made it.
        if (std::find(before.begin(), before.end(), root) == before.end()) {
            built_.emplace_back(&root->GetGameObject());
        }
    }
    for (GameObject* root : roots_) {
        if (const ObjectAddress* address = AddressOf(*root)) {
            AddressBelow(*root, *address, "");
        }
    }
    return errors;
}

void SceneBinding::AddressBelow(GameObject& object, const ObjectAddress& owner, const std::string& below) {
    for (engine::Transform* child : object.GetTransform().Children()) {
        GameObject& c = child->GetGameObject();
        auto it = addresses_.find(&c);
        if (it != addresses_.end()) {
            // A child with its own entry starts a new path; the others extend the owner's, as in
            // "Frame" and then "Frame/Seat".
            AddressBelow(c, it->second, "");
            continue;
        }
        ObjectAddress address = owner;
        address.below = below.empty() ? c.Name() : below + "/" + c.Name();
        address.isOverride = false;
        addresses_[&c] = address;
        AddressBelow(c, owner, address.below);
    }
}

void SceneBinding::Release(engine::World& world) {
    for (const engine::Ref<GameObject>& root : built_) {
        if (root) {
            world.LetGo(*root.Get());
        }
    }
    built_.clear();
    Forget();
}

void SceneBinding::Forget() {
    addresses_.clear();
    roots_.clear();
}

const ObjectAddress* SceneBinding::AddressOf(const GameObject& object) const {
    auto it = addresses_.find(&object);
    return it == addresses_.end() ? nullptr : &it->second;
}

GameObject* SceneBinding::ObjectAt(const ObjectAddress& address) const {
    for (const auto& [object, a] : addresses_) {
        // The two flags are not compared, so a caller may look an object up knowing just its entry
        // and path.
        if (a.entry == address.entry && a.below == address.below) {
            return const_cast<GameObject*>(object);
        }
    }
    return nullptr;
}

} // namespace editor

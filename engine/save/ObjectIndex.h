#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// Names the objects of one scope so that a save can find them again in a freshly loaded scene: the scene
// itself, or the tree of one object made from a template. An object is named by its path in the scope and its
// occurrence among objects of the same path (siblings may share a name), in tree order. Objects made from
// templates start scopes of their own and are not part of the scope around them.
//
// Nothing is indexed up front: a look-up walks only the branches whose names match, so naming or finding a
// few objects costs the depth of the tree, not its size.
class ObjectIndex {
public:
    struct Place {
        std::string path;
        int occurrence = 0;
    };

    explicit ObjectIndex(const World& world);
    // Everything below the instance root; the root itself is named by the instance, not by a path.
    explicit ObjectIndex(const GameObject& instanceRoot);

    // Nothing for objects outside the scope.
    std::optional<Place> PlaceOf(const GameObject& object) const;
    GameObject* Find(const std::string& path, int occurrence) const;

private:
    // Every object of the scope at that path, in tree order, until `visit` returns true.
    template <class Visit> void Matching(const std::vector<std::string_view>& names, Visit visit) const;

    std::vector<GameObject*> roots_;
    // The instance root whose children are the scope, or null for the scene.
    const GameObject* scopeRoot_ = nullptr;
};

} // namespace engine

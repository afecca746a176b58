#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class World;

// Names the objects of one scope so that a save can find them again in a freshly loaded scene: the scene
// itself, or the tree of one object made from a template. An object is named by its path in the scope and its
// occurrence among objects of the same path (siblings may share a name). Objects made from templates start
// scopes of their own and are not part of the scope around them.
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
    void Add(GameObject& object, const std::string& path);

    std::unordered_map<std::string, std::vector<GameObject*>> byPath_;
    std::unordered_map<const GameObject*, Place> places_;
};

} // namespace engine

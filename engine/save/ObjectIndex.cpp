/*
 * Turns an object into a path plus occurrence, and such a pair back into the object. Both
 * directions run the same depth-first walk through Matching, and the numbers agree only because of
 * that: a change to the walk's order or to what it skips changes which object a stored occurrence
 * means. The top objects are gathered once in the constructor, so an index does not see roots
 * added later.
 */
#include "engine/save/ObjectIndex.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/save/TemplateOrigin.h"

#include <algorithm>

namespace engine {

namespace {

// Gives at least one name whatever the text, so Walk can read names[0] unchecked.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> names;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        names.push_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) {
            return names;
        }
        start = slash + 1;
    }
}

bool StartsScope(const GameObject& object) {
    return object.GetComponent<TemplateOrigin>() != nullptr;
}

// Depth-first over the branches whose names follow `names`, children in order; true once `visit` stops it.
template <class Visit>
bool Walk(GameObject& object, const std::vector<std::string_view>& names, size_t depth, Visit& visit) {
    // An object made from a template ends the branch, even when its name matches, so nothing below
    // it is counted.
    if (StartsScope(object) || object.Name() != names[depth]) {
        return false;
    }
    if (depth + 1 == names.size()) {
        return visit(object);
    }
    for (Transform* child : object.GetTransform().Children()) {
        if (Walk(child->GetGameObject(), names, depth + 1, visit)) {
            return true;
        }
    }
    return false;
}

} // namespace

ObjectIndex::ObjectIndex(const World& world) {
    for (Transform* root : world.RootTransforms()) {
        roots_.push_back(&root->GetGameObject());
    }
}

// Starts at the children because Walk turns away an object that carries a TemplateOrigin, as an
// instance's root does.
ObjectIndex::ObjectIndex(const GameObject& instanceRoot) : scopeRoot_(&instanceRoot) {
    for (Transform* child : instanceRoot.GetTransform().Children()) {
        roots_.push_back(&child->GetGameObject());
    }
}

template <class Visit>
void ObjectIndex::Matching(const std::vector<std::string_view>& names, Visit visit) const {
    for (GameObject* root : roots_) {
        if (Walk(*root, names, 0, visit)) {
            return;
        }
    }
}

std::optional<ObjectIndex::Place> ObjectIndex::PlaceOf(const GameObject& object) const {
    // Up to the scope's top: a template instance on the way means the object belongs to that instance.
    std::vector<const GameObject*> chain;
    for (const GameObject* at = &object;;) {
        if (StartsScope(*at)) {
            return std::nullopt;
        }
        chain.push_back(at);
        const Transform* parent = at->GetTransform().Parent();
        if (!parent) {
            // The top of the scene was reached without meeting the instance root, so the object
            // lies outside this scope.
            if (scopeRoot_) {
                return std::nullopt;
            }
            break;
        }
        // Tested before climbing, so the scope's own root is neither added to the path nor taken
        // for a foreign instance. For the scene scopeRoot_ is null and this never matches.
        if (&parent->GetGameObject() == scopeRoot_) {
            break;
        }
        at = &parent->GetGameObject();
    }
    Place place;
    // The chain runs from the object upwards, so it is read backwards: Bulb, Lamp, Hall becomes
    // "Hall/Lamp/Bulb".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        place.path += (place.path.empty() ? "" : "/") + (*it)->Name();
    }
    int seen = 0;
    bool found = false;
    // The occurrence is the number of objects with this path met before this one: the third
    // "Hall/Lamp" gets 2.
    Matching(Split(place.path), [&](GameObject& candidate) {
        if (&candidate == &object) {
            found = true;
            return true;
        }
        ++seen;
        return false;
    });
    if (!found) {
        // Its own name has a slash in it: the path cannot lead back to it.
        return std::nullopt;
    }
    place.occurrence = seen;
    return place;
}

GameObject* ObjectIndex::Find(const std::string& path, int occurrence) const {
    if (occurrence < 0) {
        return nullptr;
    }
    GameObject* found = nullptr;
    int seen = 0;
    Matching(Split(path), [&](GameObject& candidate) {
        if (seen++ == occurrence) {
            found = &candidate;
            return true;
        }
        return false;
    });
    return found;
}

} // namespace engine

#pragma once

#include "app/editor/EditCommand.h"
#include "engine/core/Ref.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace editor {

// Where an object of the built scene comes from in the scene file.
struct ObjectAddress {
    // The entry that made or overrides the object, or the one of its nearest ancestor that has one.
    JsonPointer entry;
    // The path from that entry's object down to this one ("Frame/Seat"); empty when the entry is its own.
    std::string below;
    // The entry's components merge by type into what a template made (a template's entry or an override).
    bool mergesByType = false;
    // The entry only overrides an object its parent's template made: it is found by name and adds nothing.
    bool isOverride = false;
    friend bool operator==(const ObjectAddress&, const ObjectAddress&) = default;
};

// Builds a scene document into the World for editing (no lifecycle beyond creation and activation, no frame
// is run) and keeps, for every object built, where in the file it came from.
class SceneBinding {
public:
    // Replaces the World's scene (objects kept alive stay) by the document's objects. Data errors are logged
    // with the file, the object and the field. Returns how many there were.
    int Build(engine::World& world, const engine::Json& document, const std::string& file);
    void Forget();
    // Lets go of what the last build kept alive and forgets it, so the next scene change takes it all away.
    void Release(engine::World& world);

    // Null for objects the file does not describe (made by code while the scene runs, or kept alive).
    const ObjectAddress* AddressOf(const engine::GameObject& object) const;
    engine::GameObject* ObjectAt(const ObjectAddress& address) const;
    // The roots the file describes, in scene order.
    const std::vector<engine::GameObject*>& Roots() const { return roots_; }

private:
    void AddressBelow(engine::GameObject& object, const ObjectAddress& owner, const std::string& below);

    std::unordered_map<const engine::GameObject*, ObjectAddress> addresses_;
    // Every root the last build brought (the file's and those its components made), kept alive or not: the
    // next build takes them all away, so singletons that keep themselves do not pile up.
    std::vector<engine::Ref<engine::GameObject>> built_;
    std::vector<engine::GameObject*> roots_;
};

} // namespace editor

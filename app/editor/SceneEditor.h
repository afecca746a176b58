#pragma once

#include "app/editor/EditCommand.h"
#include "app/editor/SceneBinding.h"
#include "app/editor/SceneDocument.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Component;
class GameObject;
class World;
} // namespace engine

namespace editor {

// The editing of one scene or settings asset, without a window: the document is the truth, every edit is a
// command on it, and the World shows the document built (nothing runs while editing). Edits that cannot be
// made are refused with a reason (Refusal()) and change nothing. Objects are passed as they are in the World
// now; after any edit the World is built again, so earlier pointers are stale: keep the Selected() one or an
// address.
class SceneEditor {
public:
    SceneEditor(engine::World& world, SceneDocument document);
    // Lets go of what it built (see ReleaseScene).
    ~SceneEditor();
    SceneEditor(const SceneEditor&) = delete;
    SceneEditor& operator=(const SceneEditor&) = delete;

    const SceneDocument& Document() const { return document_; }
    const SceneBinding& Binding() const { return binding_; }
    engine::World& GetWorld() { return world_; }
    const EditHistory& History() const { return history_; }
    const std::string& Refusal() const { return refusal_; }
    // Data errors of the last build.
    int BuildErrors() const { return buildErrors_; }

    engine::GameObject* Selected() const;
    void Select(engine::GameObject* object);

    // Object edits. Each is one command; false (with the reason) when refused.
    bool Rename(engine::GameObject& object, const std::string& name);
    bool SetActive(engine::GameObject& object, bool active);
    bool SetTag(engine::GameObject& object, const std::string& tag);
    bool SetLayer(engine::GameObject& object, int layer);
    // Local placement; rotation as Euler angles in degrees, as designers write them.
    bool SetPlacement(engine::GameObject& object, const engine::Vec3& position, const engine::Vec3& euler,
                      const engine::Vec3& scale);
    // One step up (-1) or down (+1) among the objects the file lists beside it.
    bool MoveSibling(engine::GameObject& object, int step);
    // Under another object, or a root when parent is null; it stays where it is in the world.
    bool Reparent(engine::GameObject& object, engine::GameObject* parent);
    bool Duplicate(engine::GameObject& object);
    bool Delete(engine::GameObject& object);
    // A designer field of the object's component at that index, set to value (in the field's JSON form).
    bool SetField(engine::GameObject& object, size_t componentIndex, const std::string& field,
                  const engine::Json& value);
    // Any value of the document (a settings asset's catalogue entry, a price), as one command.
    bool SetValue(const JsonPointer& at, const engine::Json& value);
    // A new root object from a template, at a place in the world.
    bool PlaceTemplate(const std::string& templateName, const engine::Vec3& position);

    bool Undo();
    bool Redo();

    // Writes the document over its file (atomically); the history then reads as saved.
    bool Save(std::string& error);

    // Plays a copy of the document as the game loads a scene; Stop builds the edited state again.
    void Play();
    void Stop();
    bool Playing() const { return playing_; }
    // Lets go of every object the editor built or played, so the next scene load takes them away (even those
    // that keep themselves alive across loads).
    void ReleaseScene();

    // The Euler angles the file gives the object, when it gives three that still describe its rotation:
    // the designer's own numbers, not another set for the same turn.
    std::optional<engine::Vec3> FileEuler(const engine::GameObject& object) const;
    // Why a field or object cannot be edited (an empty text when it can).
    std::string WhyNotEditable(const engine::GameObject& object) const;

private:
    bool Refuse(std::string reason);
    bool StepHistory(bool undo);
    // Carries out the command if it changed anything, keeps it and builds the World again.
    bool Commit(EditCommand command, std::optional<JsonPointer> select = std::nullopt);
    void Rebuild();
    // The object's own entry, made as an override in its template's owner when it has none. Null (refused)
    // when the file cannot describe it.
    std::optional<JsonPointer> EnsureEntry(EditCommand& command, const engine::GameObject& object);
    std::optional<JsonPointer> EnsureComponentEntry(EditCommand& command, const engine::GameObject& object,
                                                    size_t componentIndex);
    // An entry of the file's own that may be moved, copied or taken away.
    const ObjectAddress* MovableEntry(const engine::GameObject& object, const char* what);
    bool SetObjectKey(engine::GameObject& object, const std::string& key, engine::Json value,
                      const std::string& commandName);
    // Rewrites references to an object's old path (and below) to its new one, everywhere in the document.
    void RewriteReferences(EditCommand& command, const std::string& from, const std::string& to);
    std::string UniqueName(const engine::Json& list, const std::string& base) const;

    engine::World& world_;
    SceneDocument document_;
    EditHistory history_;
    SceneBinding binding_;
    std::optional<ObjectAddress> selection_;
    std::string refusal_;
    int buildErrors_ = 0;
    bool playing_ = false;
    // The roots there were before Play: the rest are the played copy's, taken away by Stop.
    std::vector<engine::Ref<engine::GameObject>> beforePlay_;
};

} // namespace editor

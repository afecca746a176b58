/*
 * Edits one open document through commands and keeps the World in step with it. An edit finds the
 * object's entry through the binding, changes the JSON with an EditCommand, and passes it to
 * Commit, which records it for undo and rebuilds. The JSON is the source and the objects are its
 * product, so an object reference must not be used after a commit; the selection is held as an
 * address for that reason. Play replaces the built scene by a running one loaded from the same
 * JSON, and Stop rebuilds the editing scene.
 */
#include "app/editor/SceneEditor.h"

#include "app/editor/JsonLayout.h"
#include "app/editor/SettingsReaders.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TemplateLibrary.h"

#include <algorithm>

namespace editor {

using engine::GameObject;
using engine::Json;

namespace {

// The order the scene files give an object's keys; a key the editor adds goes to its place among them.
const std::vector<std::string> ENTRY_KEYS = {"name",     "template", "tag",   "layer",      "active",
                                             "position", "rotation", "scale", "components", "children"};

// The object with key set to value: in place when the key is there, else before the first key that comes
// after it in order (rank gives a key's place; unknown keys rank last).
template <class Rank> Json WithKey(const Json& object, const std::string& key, const Json& value, Rank rank) {
    if (object.contains(key)) {
        Json out = object;
        out[key] = value;
        return out;
    }
    Json out = Json::object();
    bool placed = false;
    const size_t mine = rank(key);
    for (const auto& [k, v] : object.items()) {
        // The first key that ranks later marks the place. Adding "rotation" (6) to an entry with
        // name, position and components puts it before components (8), the first rank above 6.
        // Unknown keys rank last, so a known key goes ahead of them.
        if (!placed && rank(k) > mine) {
            out[key] = value;
            placed = true;
        }
        out[k] = v;
    }
    if (!placed) {
        out[key] = value;
    }
    return out;
}

Json WithEntryKey(const Json& entry, const std::string& key, const Json& value) {
    return WithKey(entry, key, value, [](const std::string& k) {
        // A key that is not in the list gives the end position, 10, which is behind "children" at
        // 9.
        return static_cast<size_t>(std::find(ENTRY_KEYS.begin(), ENTRY_KEYS.end(), k) - ENTRY_KEYS.begin());
    });
}

Json WithFieldKey(const Json& component, const engine::TypeInfo& info, const std::string& key,
                  const Json& value) {
    return WithKey(component, key, value, [&info](const std::string& k) -> size_t {
        if (k == "type") {
            return 0;
        }
        if (k == "enabled") {
            return 1;
        }
        for (size_t i = 0; i < info.fields.size(); ++i) {
            if (info.fields[i].name == k) {
                // Fields follow "type" and "enabled" in the order the type declares them: the
                // third field has i = 2 and ranks 4.
                return i + 2;
            }
        }
        return info.fields.size() + 2;
    });
}

Json Vec3Json(const engine::Vec3& v) {
    return JsonLayout::Clean(Json::array({v.x, v.y, v.z}));
}

bool RefersTo(const std::string& text, const std::string& path) {
    // The character after the path must end a name, so "Room/Chair" matches "Room/Chair/Leg" and
    // "Room/Chair:Light" but not "Room/Chair2".
    return text == path || (text.size() > path.size() && text.compare(0, path.size(), path) == 0 &&
                            (text[path.size()] == '/' || text[path.size()] == ':'));
}

// The places of the texts inside components that name path or something below it.
void FindReferences(const Json& value, const JsonPointer& at, bool inComponents, const std::string& path,
                    std::vector<JsonPointer>& out) {
    if (value.is_string()) {
        if (inComponents && RefersTo(value.get<std::string>(), path)) {
            out.push_back(at);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            FindReferences(value[i], at / i, inComponents, path, out);
        }
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            // Once below a "components" key the flag stays set for everything deeper. An object's
            // own name or template text is outside it and is not taken for a reference.
            FindReferences(item, at / key, inComponents || key == "components", path, out);
        }
    }
}

std::string ParentPath(const GameObject& object) {
    const engine::Transform* parent = object.GetTransform().Parent();
    return parent ? parent->GetGameObject().Path() : std::string();
}

std::string Joined(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// The pointer as it reads once the list's element at index has been taken out.
JsonPointer AfterRemoval(const JsonPointer& pointer, const JsonPointer& list, size_t index) {
    const std::string text = pointer.to_string();
    // The closing slash keeps the match to elements of this list, not to another key that starts
    // with the same letters.
    const std::string prefix = list.to_string() + "/";
    if (text.compare(0, prefix.size(), prefix) != 0) {
        return pointer;
    }
    // The index runs to the next slash, or to the end of the text when the pointer names the
    // element itself.
    const size_t end = std::min(text.find('/', prefix.size()), text.size());
    const size_t at = std::stoul(text.substr(prefix.size(), end - prefix.size()));
    // Elements before the removed one keep their index, later ones move down by one. With
    // /objects/1 taken out, /objects/3/children/0 reads /objects/2/children/0 and /objects/0
    // stays.
    if (at <= index) {
        return pointer;
    }
    return JsonPointer(prefix + std::to_string(at - 1) + text.substr(end));
}

} // namespace

SceneEditor::SceneEditor(engine::World& world, SceneDocument document)
    : world_(world), document_(std::move(document)) {
    Rebuild();
}

SceneEditor::~SceneEditor() {
    ReleaseScene();
}

// Returns false in every case, so a caller can refuse and return in one statement. The reason
// stays readable until a commit or a history step clears it.
bool SceneEditor::Refuse(std::string reason) {
    refusal_ = std::move(reason);
    engine::Log().info("editor: {}", refusal_);
    return false;
}

void SceneEditor::Rebuild() {
    if (document_.GetKind() != SceneDocument::Kind::Scene) {
        // A settings asset has no objects to build. Its reader, when there is one for this path,
        // takes the changed values over; without one there is nothing to refresh.
        if (const SettingsReaders::Reader* reader = SettingsReaders::Find(document_.RelativePath())) {
            (*reader)(document_.Root(), document_.RelativePath());
        }
        return;
    }
    buildErrors_ = binding_.Build(world_, document_.Root(), document_.RelativePath());
}

// The last step of an edit. The command's changes are already in the document by now, so this
// records them and rebuilds the World from the result. The object references the caller holds
// belong to the old scene afterwards.
bool SceneEditor::Commit(EditCommand command, std::optional<JsonPointer> select) {
    refusal_.clear();
    // An edit that changed nothing counts as done, but gets no place in the undo history and costs
    // no rebuild.
    if (command.Empty()) {
        return true;
    }
    history_.Done(std::move(command));
    if (select) {
        // The flags can be left false because ObjectAt compares the entry and the path alone.
        selection_ = ObjectAddress{*select, "", false, false};
    }
    Rebuild();
    return true;
}

GameObject* SceneEditor::Selected() const {
    // Looked up anew on each call, because a rebuild replaces the objects. Null while playing, and
    // when the address no longer names an object, as after undoing the placement of the selected
    // one.
    return selection_ && !playing_ ? binding_.ObjectAt(*selection_) : nullptr;
}

void SceneEditor::Select(GameObject* object) {
    const ObjectAddress* address = object ? binding_.AddressOf(*object) : nullptr;
    // Null, or an object the file does not describe, clears the selection.
    selection_ = address ? std::optional<ObjectAddress>(*address) : std::nullopt;
}

// An empty text means the object can be edited; otherwise it is the reason to show.
std::string SceneEditor::WhyNotEditable(const GameObject& object) const {
    if (playing_) {
        return "the scene is playing: stop it to edit";
    }
    const ObjectAddress* address = binding_.AddressOf(object);
    if (!address) {
        return "'" + object.Name() + "' is made while the scene runs; the file does not describe it";
    }
    // An object without its own entry can be overridden by name when a template made it. Below an
    // entry that does not merge by type there is no template to override, so a component must have
    // made it.
    if (!address->below.empty() && !address->mergesByType) {
        return "'" + object.Name() + "' is made by a component while the scene runs";
    }
    return "";
}

std::optional<engine::Vec3> SceneEditor::FileEuler(const GameObject& object) const {
    const ObjectAddress* address = binding_.AddressOf(object);
    // With a path below the entry, the entry's rotation belongs to another object.
    if (!address || !address->below.empty()) {
        return std::nullopt;
    }
    const Json& entry = document_.Root()[address->entry];
    if (!entry.contains("rotation") || !entry["rotation"].is_array() || entry["rotation"].size() != 3) {
        return std::nullopt;
    }
    const Json& r = entry["rotation"];
    if (!r[0].is_number() || !r[1].is_number() || !r[2].is_number()) {
        return std::nullopt;
    }
    const engine::Vec3 euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
    // Many sets of angles give the same turn, so the file's own numbers are worth showing, but
    // just while they still describe the object's rotation. After the object has been turned in
    // the World they are out of date and the caller gets nothing.
    if (engine::AngleBetween(engine::FromEuler(euler), object.GetTransform().LocalRotation()) > 0.01f) {
        return std::nullopt;
    }
    return euler;
}

// Gives the entry to write an object's keys to. An object made by a template may have none yet;
// then an override is added to the document through the command, so the caller must go on to
// commit the command or revert it.
std::optional<JsonPointer> SceneEditor::EnsureEntry(EditCommand& command, const GameObject& object) {
    if (std::string why = WhyNotEditable(object); !why.empty()) {
        Refuse(why);
        return std::nullopt;
    }
    const ObjectAddress& address = *binding_.AddressOf(object);
    if (address.below.empty()) {
        return address.entry;
    }
    // Overrides find their object by name, so only the first of a name can be reached.
    for (const GameObject* o = &object; binding_.AddressOf(*o)->below.size() > 0;
         o = &o->GetTransform().Parent()->GetGameObject()) {
        // The check runs at each level from the object up to the one that owns the entry, since
        // the path holds a name for each: for "Frame/Seat" both Seat and Frame must be the first
        // of their name.
        for (const engine::Transform* sibling : o->GetTransform().Parent()->Children()) {
            if (&sibling->GetGameObject() == o) {
                break;
            }
            if (sibling->GetGameObject().Name() == o->Name()) {
                Refuse("'" + o->Name() +
                       "' shares its name with an earlier object of its template, so the "
                       "file cannot name it; rename the template's objects first");
                return std::nullopt;
            }
        }
    }
    const Json& owner = document_.Root()[address.entry];
    Json children =
        owner.contains("children") && owner["children"].is_array() ? owner["children"] : Json::array();
    // For an object at "Frame/Seat" below /objects/2, this adds {"name": "Frame/Seat"} to the
    // children of /objects/2. Appending leaves the pointers to the other children valid.
    children.push_back(Json{{"name", address.below}});
    command.Set(address.entry, WithEntryKey(owner, "children", children));
    return address.entry / "children" / (children.size() - 1);
}

// Finds the component's entry in the file by its type and its turn among components of that type,
// because indices in the object and in the file's list need not agree. A component that a template
// made may get a new entry.
std::optional<JsonPointer> SceneEditor::EnsureComponentEntry(EditCommand& command, const GameObject& object,
                                                             size_t componentIndex) {
    const auto& components = object.Components();
    if (componentIndex >= components.size()) {
        Refuse("'" + object.Name() + "' has no component " + std::to_string(componentIndex));
        return std::nullopt;
    }
    const engine::TypeInfo* info = engine::Reflection::Instance().TypeOf(*components[componentIndex]);
    if (!info) {
        Refuse("the component is of a type the data files cannot name");
        return std::nullopt;
    }
    size_t occurrence = 0;
    for (size_t i = 0; i < componentIndex; ++i) {
        // Counts the earlier components of the same type: for the third of Collider, Light,
        // Collider this is 1, the second Collider.
        occurrence += engine::Reflection::Instance().TypeOf(*components[i]) == info;
    }
    const bool merges = binding_.AddressOf(object) && binding_.AddressOf(object)->mergesByType;
    const std::optional<JsonPointer> entry = EnsureEntry(command, object);
    if (!entry) {
        return std::nullopt;
    }
    const Json& e = document_.Root()[*entry];
    Json list = e.contains("components") && e["components"].is_array() ? e["components"] : Json::array();
    size_t seen = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        // The count goes up just for entries of this type, as the tests before it must pass first.
        // When the loop ends without a match, seen is the number of such entries.
        if (list[i].is_object() && list[i].value("type", "") == info->name && seen++ == occurrence) {
            return *entry / "components" / i;
        }
    }
    if (!merges) {
        // The command is given up here, so what it has already put into the document is taken out
        // again.
        command.Revert(document_.Root());
        Refuse("this " + info->name + " of '" + object.Name() +
               "' is added by code; the file does not list it");
        return std::nullopt;
    }
    // Merged by type: the n-th entry of a type fills the n-th component of that type.
    for (; seen <= occurrence; ++seen) {
        // Entries with a type alone fill the gap. With none listed and the second Light wanted,
        // two are added, and the last is the one to write to.
        list.push_back(Json{{"type", info->name}});
    }
    command.Set(*entry, WithEntryKey(e, "components", list));
    return *entry / "components" / (list.size() - 1);
}

bool SceneEditor::SetObjectKey(GameObject& object, const std::string& key, Json value,
                               const std::string& commandName) {
    EditCommand command(commandName, document_.Root());
    // The entry may be one that this call has just added, so its content is read from the document
    // afterwards, not before.
    const std::optional<JsonPointer> entry = EnsureEntry(command, object);
    if (!entry) {
        return false;
    }
    command.Set(*entry, WithEntryKey(document_.Root()[*entry], key, JsonLayout::Clean(value)));
    Select(&object);
    return Commit(std::move(command));
}

bool SceneEditor::SetActive(GameObject& object, bool active) {
    return SetObjectKey(object, "active", active, (active ? "Activate " : "Deactivate ") + object.Name());
}

bool SceneEditor::SetTag(GameObject& object, const std::string& tag) {
    return SetObjectKey(object, "tag", tag, "Tag " + object.Name());
}

bool SceneEditor::SetLayer(GameObject& object, int layer) {
    if (layer < 0 || layer >= GameObject::LAYER_COUNT) {
        return Refuse("layers run from 0 to 31");
    }
    return SetObjectKey(object, "layer", layer, "Layer of " + object.Name());
}

bool SceneEditor::SetPlacement(GameObject& object, const engine::Vec3& position, const engine::Vec3& euler,
                               const engine::Vec3& scale) {
    for (const engine::Vec3& v : {position, euler, scale}) {
        // JSON has no way to write infinity or NaN, so such a value would be lost in the file.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return Refuse("a placement needs finite numbers");
        }
    }
    EditCommand command("Move " + object.Name(), document_.Root());
    const std::optional<JsonPointer> entry = EnsureEntry(command, object);
    if (!entry) {
        return false;
    }
    const engine::Transform& t = object.GetTransform();
    Json e = document_.Root()[*entry];
    // Only what changed is written, so a move leaves the rotation and scale the file left to the template.
    if (glm::any(glm::epsilonNotEqual(position, t.LocalPosition(), 1e-6f))) {
        e = WithEntryKey(e, "position", Vec3Json(position));
    }
    // Rotations are compared as turns, not as numbers: other angles that give the same turn count
    // as no change.
    if (engine::AngleBetween(engine::FromEuler(euler), t.LocalRotation()) > 1e-3f) {
        e = WithEntryKey(e, "rotation", Vec3Json(euler));
    }
    if (glm::any(glm::epsilonNotEqual(scale, t.LocalScale(), 1e-6f))) {
        e = WithEntryKey(e, "scale", Vec3Json(scale));
    }
    command.Set(*entry, e);
    Select(&object);
    return Commit(std::move(command));
}

void SceneEditor::RewriteReferences(EditCommand& command, const std::string& from, const std::string& to) {
    std::vector<JsonPointer> places;
    // The places are gathered before the first change. They stay valid during the loop because a
    // text is replaced by a text and no list changes its length.
    FindReferences(document_.Root(), JsonPointer(), false, from, places);
    for (const JsonPointer& at : places) {
        const std::string text = document_.Root()[at].get<std::string>();
        // Keeps what follows the path: from "Room/Chair" to "Room/Stool", the text
        // "Room/Chair:Light" becomes "Room/Stool:Light".
        command.Set(at, to + text.substr(from.size()));
    }
}

bool SceneEditor::Rename(GameObject& object, const std::string& name) {
    // References use '/' between names and ':' after the object's path, so a name holding either
    // could not be told from a longer path.
    if (name.empty() || name.find_first_of("/:") != std::string::npos) {
        return Refuse("a name must not be empty nor hold '/' or ':'");
    }
    if (name == object.Name()) {
        return true;
    }
    const ObjectAddress* address = MovableEntry(object, "renamed");
    if (!address) {
        return false;
    }
    // A copy, because the address belongs to the binding and goes away when Commit rebuilds.
    const JsonPointer entry = address->entry;
    EditCommand command("Rename " + object.Name() + " to " + name, document_.Root());
    command.Set(entry, WithEntryKey(document_.Root()[entry], "name", name));
    // The World is not rebuilt yet, so the object still gives its old path here.
    RewriteReferences(command, object.Path(), Joined(ParentPath(object), name));
    return Commit(std::move(command), entry);
}

// Stricter than WhyNotEditable: the object needs an entry that creates it, as moving or deleting
// an override would leave the template's object where it is. The result points into the binding
// and holds until the next rebuild.
const ObjectAddress* SceneEditor::MovableEntry(const GameObject& object, const char* what) {
    if (std::string why = WhyNotEditable(object); !why.empty()) {
        Refuse(why);
        return nullptr;
    }
    const ObjectAddress* address = binding_.AddressOf(object);
    if (!address->below.empty() || address->isOverride) {
        Refuse("'" + object.Name() + "' is made by its parent's template, so it cannot be " + what +
               " here (deactivate it instead, or edit the template)");
        return nullptr;
    }
    return address;
}

bool SceneEditor::MoveSibling(GameObject& object, int step) {
    const ObjectAddress* address = MovableEntry(object, "moved");
    if (!address || step == 0) {
        return false;
    }
    // An entry's pointer splits into its list and its index: /objects/3 gives /objects and 3.
    const JsonPointer list = address->entry.parent_pointer();
    const size_t index = std::stoul(address->entry.back());
    Json items = document_.Root()[list];
    // The next entry that is an object of its own: overrides have no place among the objects.
    for (int64_t j = static_cast<int64_t>(index) + step; j >= 0 && j < static_cast<int64_t>(items.size());
         j += step) {
        const GameObject* other = binding_.ObjectAt({list / static_cast<size_t>(j), "", false, false});
        if (other && binding_.AddressOf(*other)->isOverride) {
            continue;
        }
        // Overrides that were passed over keep their index. For A, an override and B, moving B up
        // gives B, the override, A.
        std::swap(items[index], items[static_cast<size_t>(j)]);
        EditCommand command((step < 0 ? "Move up " : "Move down ") + object.Name(), document_.Root());
        command.Set(list, items);
        return Commit(std::move(command), list / static_cast<size_t>(j));
    }
    return Refuse("'" + object.Name() + "' is already " + (step < 0 ? "first" : "last"));
}

bool SceneEditor::Reparent(GameObject& object, GameObject* parent) {
    const ObjectAddress* address = MovableEntry(object, "moved");
    if (!address) {
        return false;
    }
    const engine::Transform* current = object.GetTransform().Parent();
    if ((parent ? &parent->GetTransform() : nullptr) == current) {
        return true;
    }
    // Walks up from the new parent. Meeting the object on the way means the move would make a loop
    // in the hierarchy.
    for (const engine::Transform* t = parent ? &parent->GetTransform() : nullptr; t; t = t->Parent()) {
        if (t == &object.GetTransform()) {
            return Refuse("'" + object.Name() + "' cannot go under itself or an object below it");
        }
    }
    const auto& siblings = parent ? parent->GetTransform().Children() : world_.RootTransforms();
    for (const engine::Transform* s : siblings) {
        // References name objects by path, so two siblings of one name could not be told apart.
        if (s->GetGameObject().Name() == object.Name()) {
            return Refuse("'" + (parent ? parent->Name() : std::string("the scene")) + "' already holds a '" +
                          object.Name() + "'; rename one first");
        }
    }
    // The entry, path and world placement are noted before the document changes. The World itself
    // stays as it was until Commit, so transforms can still be read below.
    const JsonPointer from = address->entry;
    const JsonPointer fromList = from.parent_pointer();
    const size_t fromIndex = std::stoul(from.back());
    const std::string oldPath = object.Path();
    const engine::Vec3 worldPosition = object.GetTransform().Position();
    const engine::Quat worldRotation = object.GetTransform().Rotation();

    EditCommand command("Move " + object.Name() + " under " + (parent ? parent->Name() : "the scene"),
                        document_.Root());
    std::optional<JsonPointer> parentEntry;
    // The new parent may need an override entry first. That is appended to a list, so the pointer
    // and index noted above still hold.
    if (parent && !(parentEntry = EnsureEntry(command, *parent))) {
        command.Revert(document_.Root());
        return false;
    }
    Json entry = document_.Root()[from];
    Json items = document_.Root()[fromList];
    items.erase(static_cast<size_t>(fromIndex));
    command.Set(fromList, items);

    // It stays where it is in the world.
    const engine::Vec3 position =
        parent ? parent->GetTransform().InverseTransformPoint(worldPosition) : worldPosition;
    // Taking the parent's turn off the world rotation leaves the local one. Likewise for the
    // position: under an unturned, unscaled parent at (2, 0, 0), an object at (5, 0, 0) gets (3,
    // 0, 0).
    const engine::Quat rotation =
        parent ? glm::inverse(parent->GetTransform().Rotation()) * worldRotation : worldRotation;
    // A key the entry has must be replaced, as it was relative to the old parent. One it lacks is
    // added just when the new value is not the default, which keeps the entry short.
    if (entry.contains("position") || glm::length(position) > 1e-6f) {
        entry = WithEntryKey(entry, "position", Vec3Json(position));
    }
    if (entry.contains("rotation") || engine::AngleBetween(rotation, engine::QuatIdentity()) > 1e-3f) {
        entry = WithEntryKey(entry, "rotation", Vec3Json(engine::ToEuler(rotation)));
    }
    JsonPointer to;
    if (parentEntry) {
        // Taking the entry out may have moved the parent's. When /objects/1 goes under /objects/3,
        // the parent is found at /objects/2.
        const JsonPointer at = AfterRemoval(*parentEntry, fromList, fromIndex);
        const Json& p = document_.Root()[at];
        Json children = p.contains("children") && p["children"].is_array() ? p["children"] : Json::array();
        children.push_back(entry);
        command.Set(at, WithEntryKey(p, "children", children));
        to = at / "children" / (children.size() - 1);
    } else {
        Json roots = document_.Root()["objects"];
        roots.push_back(entry);
        command.Set(JsonPointer("/objects"), roots);
        to = JsonPointer("/objects") / (roots.size() - 1);
    }
    // Done last, when the moved entry is in its final place, so references inside it are found and
    // rewritten along with those elsewhere.
    RewriteReferences(command, oldPath, Joined(parent ? parent->Path() : std::string(), object.Name()));
    return Commit(std::move(command), to);
}

std::string SceneEditor::UniqueName(const Json& list, const std::string& base) const {
    auto taken = [&list](const std::string& name) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Json& e) { return e.is_object() && e.value("name", "") == name; });
    };
    if (!taken(base)) {
        return base;
    }
    // Counting starts at 2, the first name being the plain one: "Chair", "Chair (2)", "Chair (3)".
    // The list is finite, so a free number is found.
    for (int n = 2;; ++n) {
        const std::string name = base + " (" + std::to_string(n) + ")";
        if (!taken(name)) {
            return name;
        }
    }
}

bool SceneEditor::Duplicate(GameObject& object) {
    const ObjectAddress* address = MovableEntry(object, "copied");
    if (!address) {
        return false;
    }
    const JsonPointer list = address->entry.parent_pointer();
    const size_t index = std::stoul(address->entry.back());
    Json items = document_.Root()[list];
    Json copy = items[index];
    // A base name without an earlier copy's number, so copies of copies count on.
    std::string base = object.Name();
    // "Chair (2)" is cut to "Chair", and the next free number is looked for from there. The test
    // is on the brackets alone, not on what they hold.
    if (const size_t open = base.rfind(" ("); open != std::string::npos && base.ends_with(")")) {
        base = base.substr(0, open);
    }
    const std::string name = UniqueName(items, base);
    copy["name"] = name;
    // References inside the copy point into the copy.
    const std::string from = object.Path();
    const std::string to = Joined(ParentPath(object), name);
    std::vector<JsonPointer> places;
    // The search covers the copy alone, with pointers relative to it, so references from the rest
    // of the scene keep naming the original.
    FindReferences(copy, JsonPointer(), false, from, places);
    for (const JsonPointer& at : places) {
        copy[at] = to + copy[at].get<std::string>().substr(from.size());
    }
    // The copy goes right behind its original, which moves later siblings up by one; the commit
    // then selects the copy.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index + 1), copy);
    EditCommand command("Duplicate " + object.Name(), document_.Root());
    command.Set(list, items);
    return Commit(std::move(command), list / (index + 1));
}

bool SceneEditor::Delete(GameObject& object) {
    const ObjectAddress* address = MovableEntry(object, "deleted");
    if (!address) {
        return false;
    }
    const JsonPointer list = address->entry.parent_pointer();
    Json items = document_.Root()[list];
    items.erase(static_cast<size_t>(std::stoul(address->entry.back())));
    EditCommand command("Delete " + object.Name(), document_.Root());
    command.Set(list, items);
    // Cleared before the rebuild because the address would name another object: once /objects/1 is
    // gone, the former /objects/2 has its place.
    selection_.reset();
    return Commit(std::move(command));
}

bool SceneEditor::SetField(GameObject& object, size_t componentIndex, const std::string& field,
                           const Json& value) {
    if (std::string why = WhyNotEditable(object); !why.empty()) {
        return Refuse(why);
    }
    if (componentIndex >= object.Components().size()) {
        return Refuse("'" + object.Name() + "' has no such component");
    }
    engine::Component& component = *object.Components()[componentIndex];
    const engine::TypeInfo* info = engine::Reflection::Instance().TypeOf(component);
    const engine::FieldInfo* f = info ? info->FindField(field) : nullptr;
    // Fields without the designer flag are refused here even though the type has them.
    if (!f || (f->flags & engine::FIELD_DESIGNER) == 0) {
        return Refuse("'" + field + "' is not a designer field of " + (info ? info->name : "this component"));
    }
    // Read once into the component as it is, so a value that does not fit is refused with the reason and the
    // file never holds it.
    const Json cleaned = JsonLayout::Clean(value);
    std::string error;
    if (!f->read(&component, cleaned, engine::ReadContext(world_, document_.RelativePath()), error)) {
        return Refuse(info->name + "." + field + ": " + error);
    }
    EditCommand command("Set " + info->name + "." + field + " of " + object.Name(), document_.Root());
    const std::optional<JsonPointer> at = EnsureComponentEntry(command, object, componentIndex);
    if (!at) {
        // The read above has already changed the live component. With no entry to hold the value,
        // a rebuild brings the component back to what the file says.
        Rebuild();
        return false;
    }
    command.Set(*at, WithFieldKey(document_.Root()[*at], *info, field, cleaned));
    Select(&object);
    return Commit(std::move(command));
}

bool SceneEditor::SetValue(const JsonPointer& at, const Json& value) {
    // The root cannot be replaced as a whole, and the place must lie in something that exists; the
    // last key itself may be new.
    if (at.empty() || !document_.Root().contains(at.parent_pointer())) {
        return Refuse("'" + at.to_string() + "' is no place in " + document_.RelativePath());
    }
    const Json cleaned = JsonLayout::Clean(value);
    // Compared after cleaning, in the form the file would hold, so a difference that rounding
    // removes makes no command.
    if (document_.Root().contains(at) && document_.Root()[at] == cleaned) {
        return true;
    }
    EditCommand command("Set " + at.to_string(), document_.Root());
    command.Set(at, cleaned);
    return Commit(std::move(command));
}

bool SceneEditor::PlaceTemplate(const std::string& templateName, const engine::Vec3& position) {
    if (playing_) {
        return Refuse("the scene is playing: stop it to edit");
    }
    if (!world_.System<engine::TemplateLibrary>().Exists(templateName)) {
        return Refuse("there is no template '" + templateName + "'");
    }
    Json roots = document_.Root()["objects"];
    // Rotation and scale are left out, so they come from the template. The name is made unique
    // among the roots: a second "Chair" is placed as "Chair (2)".
    roots.push_back(Json{{"name", UniqueName(roots, templateName)},
                         {"template", templateName},
                         {"position", Vec3Json(position)}});
    EditCommand command("Place " + templateName, document_.Root());
    command.Set(JsonPointer("/objects"), roots);
    return Commit(std::move(command), JsonPointer("/objects") / (roots.size() - 1));
}

bool SceneEditor::Undo() {
    return StepHistory(true);
}

bool SceneEditor::Redo() {
    return StepHistory(false);
}

bool SceneEditor::StepHistory(bool undo) {
    const char* what = undo ? "undo" : "redo";
    if (playing_) {
        return Refuse(std::string("the scene is playing: stop it to ") + what);
    }
    // The history changes the document itself and returns false when there is no step to take. The
    // World follows through the rebuild below.
    if (!(undo ? history_.Undo(document_.Root()) : history_.Redo(document_.Root()))) {
        return Refuse(std::string("nothing to ") + what);
    }
    refusal_.clear();
    Rebuild();
    return true;
}

bool SceneEditor::Save(std::string& error) {
    if (!document_.Save(error)) {
        engine::Log().error("editor: {}", error);
        return false;
    }
    // Reached after a successful write alone, so a failed save leaves the history's saved mark
    // where it was.
    history_.MarkSaved();
    engine::Log().info("editor: {} saved", document_.RelativePath());
    return true;
}

void SceneEditor::Play() {
    if (playing_ || document_.GetKind() != SceneDocument::Kind::Scene) {
        return;
    }
    playing_ = true;
    // The editing scene must go completely, with the objects that keep themselves alive, or they
    // would run beside those the play loads.
    binding_.Release(world_);
    world_.ClearScene();
    beforePlay_.clear();
    for (engine::Transform* root : world_.RootTransforms()) {
        // What is still there now does not belong to the scene. Stopping uses this list to tell it
        // from what the play brought in.
        beforePlay_.emplace_back(&root->GetGameObject());
    }
    // Loads the document held in memory, so edits that have not been saved are played too.
    world_.System<engine::SceneManager>().LoadNow(document_.Name(), document_.Root());
}

void SceneEditor::Stop() {
    if (!playing_) {
        return;
    }
    ReleaseScene();
    // The scene is built again from the document, so changes the running objects went through are
    // dropped.
    Rebuild();
}

void SceneEditor::ReleaseScene() {
    if (playing_) {
        for (engine::Transform* root : world_.RootTransforms()) {
            GameObject& object = root->GetGameObject();
            // Roots that were not there before Play are let go, including those that asked to be
            // kept alive, so the next scene change can remove them.
            if (std::none_of(beforePlay_.begin(), beforePlay_.end(),
                             [&](const engine::Ref<GameObject>& r) { return r.Get() == &object; })) {
                world_.LetGo(object);
            }
        }
        playing_ = false;
    }
    binding_.Release(world_);
}

} // namespace editor

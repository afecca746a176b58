/*
 * Builds scenes and templates in short-lived worlds and turns the resulting object trees into JSON
 * that leaves out default values. Take drives the building and passes each root through Tree to
 * Entry, which recurses into the children and asks Defaults what a fresh component would hold.
 * Text lays the result out for line-based diffs, while FirstDifference walks two snapshots side by
 * side and stops at the first mismatch. Component types must be registered before Take runs, since
 * Entry writes only a marker for a type Reflection does not know.
 */
#include "tools/scene_snapshot/SceneSnapshot.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ObjectWriter.h"
#include "engine/data/Reflection.h"
#include "engine/data/TemplateLibrary.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

namespace {

using engine::Json;

// Fields of a newly created component, built once per type name and kept for the life of the
// process. The returned reference stays valid while later types are added, because map insertion
// does not move existing entries. A type without a create function gets an empty object, so Entry
// then writes all of its fields.
const Json& Defaults(const engine::TypeInfo& info) {
    static std::map<std::string, Json> cache;
    auto it = cache.find(info.name);
    if (it == cache.end()) {
        Json fields = Json::object();
        if (info.create) {
            fields = engine::ObjectWriter::Fields(*info.create(), engine::WriteContext{});
        }
        it = cache.emplace(info.name, std::move(fields)).first;
    }
    return it->second;
}

Json Entry(const engine::GameObject& object, const engine::WriteContext& ctx) {
    const engine::Transform& t = object.GetTransform();
    Json entry = {{"name", object.Name()}};
    // Compares as JSON, where numbers match by value: a position of 0.0, 0.0, 0.0 equals the
    // integer array below and is left out.
    auto put = [&](const char* key, const Json& value, const Json& fresh) {
        if (value != fresh) {
            entry[key] = value;
        }
    };
    put("tag", object.Tag(), "Untagged");
    put("layer", object.Layer(), 0);
    put("active", object.ActiveSelf(), true);
    put("position", engine::JsonCodec<engine::Vec3>::Write(t.LocalPosition(), ctx), Json::array({0, 0, 0}));
    put("rotation", engine::JsonCodec<engine::Quat>::Write(t.LocalRotation(), ctx),
        Json::array({0, 0, 0, 1}));
    put("scale", engine::JsonCodec<engine::Vec3>::Write(t.LocalScale(), ctx), Json::array({1, 1, 1}));
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        const engine::TypeInfo* info = engine::Reflection::Instance().TypeOf(*c);
        if (!info) {
            // Keeps the component's place in the list, so adding or removing one still shows as a
            // difference although its fields can't be read.
            components.push_back({{"type", "(unregistered)"}});
            continue;
        }
        Json written = {{"type", info->name}};
        if (!c->Enabled()) {
            written["enabled"] = false;
        }
        const Json& fresh = Defaults(*info);
        const Json fields = engine::ObjectWriter::Fields(*c, ctx);
        for (const auto& [key, value] : fields.items()) {
            // A field the fresh instance did not write counts as changed. Testing contains first
            // also matters because indexing a const Json with an absent key is undefined.
            if (!fresh.contains(key) || fresh[key] != value) {
                written[key] = value;
            }
        }
        components.push_back(std::move(written));
    }
    if (!components.empty()) {
        entry["components"] = std::move(components);
    }
    Json children = Json::array();
    for (const engine::Transform* child : t.Children()) {
        children.push_back(Entry(child->GetGameObject(), ctx));
    }
    if (!children.empty()) {
        entry["children"] = std::move(children);
    }
    return entry;
}

// Keeps messages short: text over 120 bytes is cut to 117 plus three dots, so exactly 120 at most.
std::string Describe(const Json& value) {
    const std::string text = value.dump();
    return text.size() > 120 ? text.substr(0, 117) + "..." : text;
}

// Depth-first search that returns an empty string only when both values are equal. A changed delay
// could read "/scenes/Gameplay/UI/components/AutoDisable/delay: 2.5 before, now 3". For objects,
// missing and changed keys are reported before new ones.
std::string Difference(const std::string& where, const Json& expected, const Json& actual) {
    if (expected == actual) {
        return {};
    }
    if (expected.is_object() && actual.is_object()) {
        // Objects of a tree are named by their names, components by their types.
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key)) {
                return where + "/" + key + ": missing, was " + Describe(value);
            }
            if (std::string d = Difference(where + "/" + key, value, actual[key]); !d.empty()) {
                return d;
            }
        }
        for (const auto& [key, value] : actual.items()) {
            if (!expected.contains(key)) {
                return where + "/" + key + ": new, " + Describe(value);
            }
        }
    }
    if (expected.is_array() && actual.is_array()) {
        // Entries are paired by position, not by name, so an object inserted at the front is
        // reported as a change to the first entry. The path uses the expected side's name or type,
        // or the index when it has neither.
        for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
            const Json& e = expected[i];
            std::string step = std::to_string(i);
            if (e.is_object() && e.contains("name")) {
                step = e["name"].get<std::string>();
            } else if (e.is_object() && e.contains("type")) {
                step = e["type"].get<std::string>();
            }
            if (std::string d = Difference(where + "/" + step, e, actual[i]); !d.empty()) {
                return d;
            }
        }
        // Reached only when the shared entries all match, so the lengths must differ: 3 against 2
        // gives "3 entries, now 2".
        return where + ": " + std::to_string(expected.size()) + " entries, now " +
               std::to_string(actual.size());
    }
    return where + ": " + Describe(expected) + " before, now " + Describe(actual);
}

// Appends one entry without a trailing newline; the caller adds the separator. A value without
// children, including the null of a template that was not made, is dumped on a single line.
void WriteObject(const Json& entry, int depth, std::string& out) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    if (!entry.is_object() || !entry.contains("children")) {
        out += indent + entry.dump();
        return;
    }
    Json head = entry;
    head.erase("children");
    std::string text = head.dump();
    // Reopens the dumped object so the children can follow on their own lines: {"name":"A"}
    // becomes {"name":"A" and then gains ,"children":[. The comma needs at least one other key in
    // front of it, which Entry ensures by always writing the name.
    text.pop_back();
    out += indent + text + ",\"children\":[\n";
    const Json& children = entry["children"];
    for (size_t i = 0; i < children.size(); ++i) {
        WriteObject(children[i], depth + 1, out);
        out += i + 1 < children.size() ? ",\n" : "\n";
    }
    out += indent + "]}";
}

} // namespace

std::string SceneSnapshot::Text(const Json& snapshot) {
    std::string out = "{\n";
    bool firstGroup = true;
    for (const auto& [group, members] : snapshot.items()) {
        // Going through Json quotes and escapes the key, so the output stays valid for any group
        // name.
        out += std::string(firstGroup ? "" : ",\n") + Json(group).dump() + ": {\n";
        firstGroup = false;
        bool firstMember = true;
        for (const auto& [name, value] : members.items()) {
            out += std::string(firstMember ? "" : ",\n") + Json(name).dump() + ":\n";
            firstMember = false;
            // Scenes hold an array of roots, written one level in; a template is a single tree and
            // starts at the margin.
            if (value.is_array()) {
                out += "[\n";
                for (size_t i = 0; i < value.size(); ++i) {
                    WriteObject(value[i], 1, out);
                    out += i + 1 < value.size() ? ",\n" : "\n";
                }
                out += "]";
            } else {
                WriteObject(value, 0, out);
            }
        }
        out += "\n}";
    }
    return out + "\n}\n";
}

// Scene names are listed by hand, so a new scene must be added here, while templates are found by
// file extension directly in their folder.
SceneSnapshot::Contents SceneSnapshot::Shipped() {
    Contents contents{{"Gameplay", "Demo"}, {}};
    for (const auto& file : std::filesystem::directory_iterator(engine::Assets::Root() / "templates")) {
        if (file.path().extension() == ".json") {
            contents.templates.push_back(file.path().stem().string());
        }
    }
    // Directory iteration has no specified order; sorting keeps the list the same on every
    // machine.
    std::sort(contents.templates.begin(), contents.templates.end());
    return contents;
}

// Passing the result to Take rebuilds the same set of names. A group that is absent or not an
// object leaves its list empty.
SceneSnapshot::Contents SceneSnapshot::Of(const Json& snapshot) {
    Contents contents;
    for (const char* group : {"scenes", "templates"}) {
        if (snapshot.is_object() && snapshot.contains(group) && snapshot[group].is_object()) {
            for (const auto& [name, value] : snapshot[group].items()) {
                (std::string(group) == "scenes" ? contents.scenes : contents.templates).push_back(name);
            }
        }
    }
    return contents;
}

// Uses a default context, as Defaults does, so that both sides of the field comparison are written
// the same way.
Json SceneSnapshot::Tree(const engine::GameObject& root) {
    engine::WriteContext ctx;
    return Entry(root, ctx);
}

Json SceneSnapshot::Take(const Contents& contents) {
    Json out = {{"scenes", Json::object()}, {"templates", Json::object()}};
    // Written inside the batch that builds them, before any component's creation moment: the snapshot is what
    // the data says, whatever the code later does with it.
    for (const std::string& scene : contents.scenes) {
        engine::World world;
        const std::string file = "scenes/" + scene + ".json";
        const std::optional<Json> data = engine::Assets::LoadJson(file);
        Json roots = Json::array();
        // A scene that fails to load or has no objects array still gets an entry, as an empty
        // list.
        if (data && data->contains("objects") && (*data)["objects"].is_array()) {
            engine::World::Batch batch(world);
            engine::ObjectBuilder builder(world, file);
            for (const Json& entry : (*data)["objects"]) {
                builder.Add(entry, nullptr);
            }
            builder.Finish();
            for (const engine::Transform* root : world.RootTransforms()) {
                roots.push_back(Tree(root->GetGameObject()));
            }
            // Put to sleep before the batch ends, so that none of it wakes: the snapshot needs nothing
            // running.
            for (engine::Transform* root : std::vector<engine::Transform*>(world.RootTransforms())) {
                // Must come after the trees are taken, or every root would be written with
                // "active": false.
                root->GetGameObject().SetActive(false);
            }
        }
        out["scenes"][scene] = std::move(roots);
    }
    for (const std::string& name : contents.templates) {
        engine::World world;
        // Declared after the world, so it is destroyed first and the batch ends while the world
        // still exists.
        engine::World::Batch batch(world);
        engine::GameObject* made = world.System<engine::TemplateLibrary>().Instantiate(name);
        // A template that could not be made is recorded as null, which keeps its name in the
        // snapshot.
        out["templates"][name] = made ? Tree(*made) : Json();
        // Asleep too: a part made alone (a seat without its bike) would complain of what it lacks.
        if (made) {
            made->SetActive(false);
        }
    }
    return out;
}

std::string SceneSnapshot::FirstDifference(const Json& expected, const Json& actual) {
    return Difference("", expected, actual);
}

/*
 * Turns template JSON into objects and copies live objects through the same JSON form. Find caches
 * each file's content, and BuildTemplate makes an instance from a stored recipe when there is one,
 * otherwise from the cached JSON. Instance listeners are told once the build's batch has closed.
 * Define changes the cached JSON and therefore drops the recipes, which must never outlast the
 * data they were taken from.
 */
#include "engine/data/TemplateLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ObjectWriter.h"
#include "engine/data/TemplateRefCodec.h"

namespace engine {

const Json* TemplateLibrary::Find(const std::string& name) {
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        const std::string file = "templates/" + name + ".json";
        std::optional<Json> loaded;
        // Names come from data: keep them to one plain file name inside the templates folder.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
            name.find("..") != std::string::npos) {
            Log().error("'{}' is not a template name", name);
        } else {
            loaded = Assets::LoadJson(file);
        }
        // A failure is cached as an empty optional, so later calls neither read the file nor log
        // again. Map nodes do not move, so the returned pointer survives later insertions, but
        // Define on the same name overwrites what it points to.
        it = cache_.emplace(name, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

void TemplateLibrary::Define(const std::string& name, Json entry) {
    // This also replaces a cached failure, and Find then returns the entry without applying its
    // file name check.
    cache_[name] = std::move(entry);
    // Any recipe may have nested the template this replaces.
    recipes_.clear();
}

GameObject* TemplateLibrary::Build(const Json& entry, const std::string& file, Transform* parent) {
    GameObject* root = nullptr;
    {
        World::Batch batch(world_);
        ObjectBuilder builder(world_, file);
        root = builder.Add(entry, parent, true);
        builder.Finish();
    }
    return root;
}

GameObject* TemplateLibrary::Announce(GameObject* root, const std::string& name) {
    if (root) {
        // The copy lets a listener register another one during the loop. A failed build has no
        // root and is not announced.
        for (const auto& listener : std::vector<InstanceListener>(instanceListeners_)) {
            listener(*root, name);
        }
    }
    return root;
}

// Takes one of three paths: replay the recipe, build from JSON with the placement written in, or
// build from plain JSON. Only the last one stores a recipe, so placed instances are built from
// JSON until an unplaced one has succeeded.
GameObject* TemplateLibrary::BuildTemplate(const std::string& name, Transform* parent,
                                           const Placement* placement) {
    const Json* entry = Find(name);
    if (!entry) {
        return nullptr;
    }
    const std::string file = "templates/" + name + ".json";
    GameObject* root = nullptr;
    {
        World::Batch batch(world_);
        if (auto recipe = recipes_.find(name); recipe != recipes_.end()) {
            root = recipe->second.Make(world_, parent, file);
            if (root && placement) {
                // Placed before it wakes up, and read as the file's placement would be.
                Transform& t = root->GetTransform();
                t.SetLocalPosition(placement->position);
                const Quat& r = placement->rotation;
                Quat rotation{};
                std::string error;
                if (JsonCodec<Quat>::Read(rotation, Json::array({r.x, r.y, r.z, r.w}),
                                          ReadContext(world_, file), error)) {
                    t.SetLocalRotation(rotation);
                } else {
                    Log().error("{}: {}: rotation: {}", file, root->Path(), error);
                }
            }
        } else if (placement) {
            ObjectBuilder builder(world_, file);
            // The placement goes into a copy, because the cached entry must keep the template's
            // own position and rotation for later instances.
            Json placed = *entry;
            const Vec3& p = placement->position;
            const Quat& r = placement->rotation;
            placed["position"] = Json::array({p.x, p.y, p.z});
            placed["rotation"] = Json::array({r.x, r.y, r.z, r.w});
            root = builder.Add(placed, parent, true);
            builder.Finish();
        } else {
            ObjectBuilder builder(world_, file);
            root = builder.Add(*entry, parent, true);
            builder.Finish();
            // A build with errors is not kept: it is made from the file again each time, its errors logged.
            TemplateRecipe recipe = root && builder.ErrorCount() == 0 ? builder.Recipe() : TemplateRecipe();
            // An empty recipe would make null on every later call, so it is not stored and the
            // next call builds from JSON again.
            if (!recipe.nodes.empty()) {
                recipes_.emplace(name, std::move(recipe));
            }
        }
    }
    return Announce(root, name);
}

GameObject* TemplateLibrary::Instantiate(const std::string& name, Transform* parent) {
    return BuildTemplate(name, parent, nullptr);
}

// Position and rotation are in world space and are converted to the parent's local space. With an
// unrotated, unscaled parent at (10, 0, 0), the position (12, 0, 0) becomes (2, 0, 0). For turns
// about one axis, a parent at 90 degrees and a wanted 120 leave a local 30.
GameObject* TemplateLibrary::Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                                         Transform* parent) {
    // Place the copy before it wakes up, so its creation moments see the final placement.
    const Placement placement{parent ? parent->InverseTransformPoint(position) : position,
                              parent ? glm::inverse(parent->Rotation()) * rotation : rotation};
    return BuildTemplate(name, parent, &placement);
}

GameObject* TemplateLibrary::Clone(GameObject& original, Transform* parent) {
    // The text passed as the file name only labels the copy's source. Clones do not go through
    // Announce, so instance listeners hear nothing of them.
    return Build(ObjectWriter::Tree(original), "copy of " + original.Path(), parent);
}

bool JsonCodec<TemplateRef>::Read(TemplateRef& t, const Json& j, const ReadContext& ctx, std::string& error) {
    if (j.is_null()) {
        t = {};
        return true;
    }
    if (!j.is_string()) {
        error = "expected a template name or null";
        return false;
    }
    std::optional<std::string> resolved = ctx.ResolveAsset(AssetKind::Template, j.get<std::string>());
    if (!resolved) {
        error = "'" + j.get<std::string>() + "' names no template";
        return false;
    }
    const std::string name = std::move(*resolved);
    // Exists loads and caches the template's JSON but builds nothing, so a template may name
    // itself in a field without recursion. On any failure t keeps its old value.
    if (!ctx.GetWorld().System<TemplateLibrary>().Exists(name)) {
        error = "no template named '" + name + "'";
        return false;
    }
    t.name = name;
    return true;
}

} // namespace engine

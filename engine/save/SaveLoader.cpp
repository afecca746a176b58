/*
 * Puts saved state back into a live scene in three passes. Apply first resolves the object and
 * instance entries: Locate looks up what the scene holds, Recreate makes instances from their
 * templates, and Resolve keeps each outcome in resolved_. It then binds those outcomes and the
 * asset names to the reference table, and last has ApplyComponent set the fields, which may refer
 * to anything bound. A loader serves one Apply, as neither resolved_ nor the counts are cleared.
 */
#include "engine/save/SaveLoader.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/save/ReferenceTable.h"
#include "engine/save/SaveReadContext.h"
#include "engine/save/TemplateOrigin.h"

namespace engine {

SaveLoader::SaveLoader(World& world, ReferenceTable& table, std::string file)
    : world_(world), table_(table), file_(std::move(file)) {}

// Reads contents_, so it works only once Apply has set it. Object 7 within instance 3 comes out
// as: entry 7 ('Wheel' in entry 3).
std::string SaveLoader::Describe(const SavedReference& entry) const {
    const std::string id = "entry " + std::to_string(entry.id);
    if (entry.kind == SavedKind::Instance) {
        return id + " ('" + entry.name + "' made from '" + contents_->Find(entry.templateId)->name + "')";
    }
    return id + " ('" + entry.path + "'" + (entry.within ? " in entry " + std::to_string(entry.within) : "") +
           ")";
}

const ObjectIndex& SaveLoader::IndexOf(const GameObject& instance) {
    auto& slot = instanceIndexes_[&instance];
    if (!slot) {
        slot = std::make_unique<ObjectIndex>(instance);
    }
    return *slot;
}

// Parents and enclosing instances are resolved on demand, so the order of entries in the file does
// not matter. If 5 lies within 7 and 7 has 5 as its parent, resolving 5 asks for 7, which finds 5
// still null and is not made; both end as null and both are counted as skipped.
GameObject* SaveLoader::Resolve(const SavedReference& entry) {
    if (auto it = resolved_.find(entry.id); it != resolved_.end()) {
        return it->second;
    }
    // Claimed before following links, so a link back here reads as missing rather than recursing.
    resolved_[entry.id] = nullptr;
    GameObject* object = entry.kind == SavedKind::Instance ? Recreate(entry) : Locate(entry);
    // Looked up afresh, since the nested calls may have grown the map and made an earlier iterator
    // invalid.
    resolved_[entry.id] = object;
    return object;
}

GameObject* SaveLoader::Locate(const SavedReference& entry) {
    GameObject* found = nullptr;
    // Zero stands for no enclosing instance, so the path is looked up in the scene's own index.
    if (entry.within == 0) {
        found = sceneIndex_->Find(entry.path, entry.occurrence);
    } else if (GameObject* instance = Resolve(*contents_->Find(entry.within))) {
        found = IndexOf(*instance).Find(entry.path, entry.occurrence);
    }
    if (!found) {
        ++skipped_;
        Log().warn("{}: {} is not in the scene; what refers to it is skipped", file_, Describe(entry));
    }
    return found;
}

GameObject* SaveLoader::Recreate(const SavedReference& entry) {
    GameObject* parent = entry.parent ? Resolve(*contents_->Find(entry.parent)) : nullptr;
    if (entry.parent && !parent) {
        ++skipped_;
        Log().warn("{}: {} is not made again: its parent is missing", file_, Describe(entry));
        return nullptr;
    }
    const std::string& templateName = contents_->Find(entry.templateId)->name;
    GameObject* root = world_.System<TemplateLibrary>().Instantiate(
        templateName, parent ? &parent->GetTransform() : nullptr);
    if (!root) {
        ++skipped_;
        Log().warn("{}: {} is not made again: there is no such template", file_, Describe(entry));
        return nullptr;
    }
    // The writer knows an instance by this mark, so the next save records this root by template
    // rather than by path.
    TemplateOrigin::Mark(*root, templateName);
    root->SetName(entry.name);
    Transform& t = root->GetTransform();
    t.SetLocalPosition(entry.position);
    t.SetLocalRotation(entry.rotation);
    t.SetLocalScale(entry.scale);
    root->SetActive(entry.active);
    ++made_;
    return root;
}

void SaveLoader::ApplyComponent(const SavedComponent& saved, const ReadContext& ctx) {
    // Names for the log, made only when there is something to log.
    auto key = [&saved] { return saved.type + " #" + std::to_string(saved.index); };
    auto found = resolved_.find(saved.object);
    GameObject* object = found == resolved_.end() ? nullptr : found->second;
    if (!object) {
        ++skipped_;
        Log().warn("{}: {} of {}: the object is not in the scene; skipped", file_, key(),
                   Describe(*contents_->Find(saved.object)));
        return;
    }
    const TypeInfo* info = Reflection::Instance().FindType(saved.type);
    Component* component = nullptr;
    int sameType = 0;
    // The index counts only components of the same type: with A, B, A on the object, A #1 passes
    // the first A as 0, ignores B and takes the last. An unknown type matches nothing, so info is
    // not null past the check below.
    for (const auto& c : object->Components()) {
        if (info && Reflection::Instance().TypeOf(*c) == info && sameType++ == saved.index) {
            component = c.get();
            break;
        }
    }
    auto where = [&] { return object->Path() + " " + key(); };
    if (!component) {
        ++skipped_;
        Log().warn("{}: {}: no such component on the object; skipped", file_, where());
        return;
    }
    // A field absent from the save keeps its present value, and one that fails to read does not
    // stop the rest.
    for (const FieldInfo& field : info->fields) {
        if ((field.flags & FIELD_SAVED) == 0) {
            continue;
        }
        const auto value = saved.fields.find(field.name);
        if (value == saved.fields.end()) {
            continue;
        }
        std::string error;
        if (!field.read(component, *value, ctx, error)) {
            Log().warn("{}: {}: {}: {}; it keeps its value", file_, where(), field.name, error);
        }
    }
    for (const auto& [name, value] : saved.fields.items()) {
        const FieldInfo* field = info->FindField(name);
        if (!field || (field->flags & FIELD_SAVED) == 0) {
            Log().warn("{}: {}: {} is not a saved field; ignored", file_, where(), name);
        }
    }
    ++applied_;
}

void SaveLoader::Apply(const SaveContents& contents) {
    contents_ = &contents;
    sceneIndex_ = std::make_unique<ObjectIndex>(world_);
    {
        // The instances wake up together once all exist, as a scene's objects do.
        World::Batch batch(world_);
        // This block closes the batch before the table is bound and the fields are set, so saved
        // values are applied after the instances wake and not before.
        for (const SavedReference& entry : contents.references) {
            if (entry.kind == SavedKind::Object || entry.kind == SavedKind::Instance) {
                Resolve(entry);
            }
        }
    }
    for (const SavedReference& entry : contents.references) {
        if (entry.kind == SavedKind::Template) {
            table_.Bind(entry.id, AssetKind::Template, entry.name);
        } else if (entry.kind == SavedKind::Picture) {
            table_.Bind(entry.id, AssetKind::Picture, entry.name);
        } else if (GameObject* object = resolved_[entry.id]) {
            table_.Bind(entry.id, *object);
        }
    }
    const SaveReadContext ctx(world_, file_, table_);
    for (const SavedComponent& saved : contents.components) {
        ApplyComponent(saved, ctx);
    }
    Log().info("{}: restored {} component(s), made {} object(s) again, skipped {} entr{}", file_, applied_,
               made_, skipped_, skipped_ == 1 ? "y" : "ies");
}

} // namespace engine

#include "engine/save/SaveWriter.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/ObjectWriter.h"
#include "engine/save/ObjectIndex.h"
#include "engine/save/ReferenceTable.h"
#include "engine/save/SaveFormat.h"
#include "engine/save/SaveWriteContext.h"
#include "engine/save/TemplateOrigin.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {

bool MarkedForSaving(const TypeInfo& info) {
    return std::any_of(info.fields.begin(), info.fields.end(),
                       [](const FieldInfo& f) { return (f.flags & FIELD_SAVED) != 0; });
}

const char* KindName(AssetKind kind) {
    return kind == AssetKind::Picture ? "picture" : "template";
}

// Describes reached objects; the scopes of instances are indexed once, when first needed.
class EntryDescriber {
public:
    EntryDescriber(const World& world, const SaveWriteContext& ctx) : sceneIndex_(world), ctx_(ctx) {}

    Json Describe(int id, const GameObject& object) {
        Json entry = {{"id", id}};
        if (const auto* origin = object.GetComponent<TemplateOrigin>()) {
            const Transform& t = object.GetTransform();
            entry["kind"] = "instance";
            entry["template"] = ctx_.IdOf(AssetKind::Template, origin->templateName);
            entry["parent"] = t.Parent() ? Json(ctx_.IdOf(t.Parent()->GetGameObject())) : Json(nullptr);
            entry["name"] = object.Name();
            entry["active"] = object.ActiveSelf();
            entry["position"] = JsonCodec<Vec3>::Write(t.LocalPosition(), ctx_);
            entry["rotation"] = JsonCodec<Quat>::Write(t.LocalRotation(), ctx_);
            entry["scale"] = JsonCodec<Vec3>::Write(t.LocalScale(), ctx_);
            return entry;
        }
        entry["kind"] = "object";
        GameObject* instance = TemplateOrigin::InstanceAbove(object);
        const ObjectIndex& scope = instance ? IndexOf(*instance) : sceneIndex_;
        const ObjectIndex::Place place = scope.PlaceOf(object).value_or(ObjectIndex::Place{object.Path(), 0});
        entry["path"] = place.path;
        if (instance) {
            entry["within"] = ctx_.IdOf(*instance);
        }
        if (place.occurrence > 0) {
            entry["occurrence"] = place.occurrence;
        }
        return entry;
    }

private:
    const ObjectIndex& IndexOf(const GameObject& instance) {
        auto& slot = instanceIndexes_[&instance];
        if (!slot) {
            slot = std::make_unique<ObjectIndex>(instance);
        }
        return *slot;
    }

    ObjectIndex sceneIndex_;
    const SaveWriteContext& ctx_;
    std::unordered_map<const GameObject*, std::unique_ptr<ObjectIndex>> instanceIndexes_;
};

} // namespace

Json SaveWriter::Write(const std::string& sceneName) {
    SaveWriteContext ctx(table_);
    std::unordered_map<const GameObject*, size_t> sceneOrder;
    // Whether a type is marked, once per type rather than once per component.
    std::unordered_map<const TypeInfo*, bool> marked;
    Json components = Json::array();
    world_.ForEachObject([&](GameObject& object) {
        sceneOrder.emplace(&object, sceneOrder.size());
        std::unordered_map<const TypeInfo*, int> sameType;
        // Components waiting for destruction are gone for the save as they are for GetComponents.
        for (Component* c : object.GetComponents<Component>()) {
            const TypeInfo* info = Reflection::Instance().TypeOf(*c);
            if (!info) {
                continue;
            }
            const int index = sameType[info]++;
            auto [known, isNew] = marked.try_emplace(info, false);
            if (isNew) {
                known->second = MarkedForSaving(*info);
            }
            if (known->second) {
                components.push_back({{"object", ctx.IdOf(object)},
                                      {"type", info->name},
                                      {"index", index},
                                      {"fields", ObjectWriter::Fields(*c, ctx, FIELD_SAVED)}});
            }
        }
    });

    struct Described {
        size_t order;
        Json entry;
    };
    std::vector<Described> described;
    EntryDescriber describer(world_, ctx);
    // Describing an entry may reach more (an instance's parent and template), so the list grows as we go.
    for (size_t i = 0; i < ctx.Reached().size(); ++i) {
        const int id = ctx.Reached()[i];
        if (const GameObject* object = table_.ObjectAt(id)) {
            const auto at = sceneOrder.find(object);
            const size_t order = at == sceneOrder.end() ? sceneOrder.size() : at->second;
            described.push_back({order, describer.Describe(id, *object)});
        } else if (const std::optional<AssetKind> kind = table_.AssetKindAt(id)) {
            described.push_back(
                {sceneOrder.size() + static_cast<size_t>(id),
                 {{"id", id}, {"kind", KindName(*kind)}, {"name", *table_.AssetAt(id, *kind)}}});
        }
    }
    // Objects in scene order, so instances are made again in the order they stood; assets after them.
    std::stable_sort(described.begin(), described.end(),
                     [](const Described& a, const Described& b) { return a.order < b.order; });
    Json references = Json::array();
    for (Described& d : described) {
        references.push_back(std::move(d.entry));
    }
    return {{"magic", SAVE_MAGIC},
            {"format", SAVE_FORMAT_CURRENT},
            {"scene", sceneName},
            {"references", std::move(references)},
            {"components", std::move(components)}};
}

} // namespace engine

#include "engine/save/SaveWriter.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/ObjectWriter.h"
#include "engine/data/Reflection.h"
#include "engine/save/ObjectIndex.h"
#include "engine/save/ReferenceTable.h"
#include "engine/save/SaveFormat.h"
#include "engine/save/SaveWriteContext.h"
#include "engine/save/TemplateOrigin.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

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

// Where objects stand in scene order (depth first, roots in order): an object's index among the roots, then
// among its parent's children, down to it. Compared as lists, parents come before their children and
// siblings in order, as a walk of the whole scene meets them; only the objects asked about are placed.
class SceneOrder {
public:
    explicit SceneOrder(const World& world) : world_(world) {}

    const std::vector<size_t>& Of(const GameObject& object) {
        if (auto it = places_.find(&object); it != places_.end()) {
            return it->second;
        }
        const Transform* parent = object.GetTransform().Parent();
        std::vector<size_t> place = parent ? Of(parent->GetGameObject()) : std::vector<size_t>();
        const std::vector<Transform*>& siblings = parent ? parent->Children() : world_.RootTransforms();
        const auto at = std::find(siblings.begin(), siblings.end(), &object.GetTransform());
        place.push_back(static_cast<size_t>(at - siblings.begin()));
        return places_.emplace(&object, std::move(place)).first->second;
    }

private:
    const World& world_;
    std::unordered_map<const GameObject*, std::vector<size_t>> places_;
};

// A component marked for saving, where the file names it.
struct MarkedComponent {
    const Component* component;
    const TypeInfo* info;
    // Among the object's components: its place, and its index among those of its type.
    size_t position;
    int index;
};

// Every component of the scene marked for saving, in scene order and then in its object's order. Only the
// marked types' components are visited, not every object.
std::vector<MarkedComponent> FindMarked(const World& world, SceneOrder& order) {
    std::vector<MarkedComponent> marked;
    for (const TypeInfo* info : Reflection::Instance().Types()) {
        if (!MarkedForSaving(*info)) {
            continue;
        }
        for (const Component* c : world.ComponentsOfType(info->type)) {
            // Components waiting for destruction are gone for the save as they are for GetComponents.
            const std::vector<Component*> live = c->GetGameObject().GetComponents<Component>();
            int index = 0;
            for (size_t i = 0; i < live.size(); ++i) {
                if (live[i] == c) {
                    marked.push_back({c, info, i, index});
                    break;
                }
                const Component& other = *live[i];
                index += std::type_index(typeid(other)) == info->type ? 1 : 0;
            }
        }
    }
    std::sort(marked.begin(), marked.end(), [&order](const MarkedComponent& a, const MarkedComponent& b) {
        const GameObject& objectA = a.component->GetGameObject();
        const GameObject& objectB = b.component->GetGameObject();
        return &objectA == &objectB ? a.position < b.position : order.Of(objectA) < order.Of(objectB);
    });
    return marked;
}

} // namespace

Json SaveWriter::Write(const std::string& sceneName) {
    SaveWriteContext ctx(table_);
    SceneOrder order(world_);
    Json components = Json::array();
    for (const MarkedComponent& m : FindMarked(world_, order)) {
        components.push_back({{"object", ctx.IdOf(m.component->GetGameObject())},
                              {"type", m.info->name},
                              {"index", m.index},
                              {"fields", ObjectWriter::Fields(*m.component, ctx, FIELD_SAVED)}});
    }

    struct Described {
        // Objects by their place in the scene, then assets by id.
        std::vector<size_t> order;
        bool asset;
        Json entry;
    };
    std::vector<Described> described;
    EntryDescriber describer(world_, ctx);
    // Describing an entry may reach more (an instance's parent and template), so the list grows as we go.
    for (size_t i = 0; i < ctx.Reached().size(); ++i) {
        const int id = ctx.Reached()[i];
        if (const GameObject* object = table_.ObjectAt(id)) {
            described.push_back({order.Of(*object), false, describer.Describe(id, *object)});
        } else if (const std::optional<AssetKind> kind = table_.AssetKindAt(id)) {
            described.push_back(
                {{static_cast<size_t>(id)},
                 true,
                 {{"id", id}, {"kind", KindName(*kind)}, {"name", *table_.AssetAt(id, *kind)}}});
        }
    }
    // Objects in scene order, so instances are made again in the order they stood; assets after them.
    std::sort(described.begin(), described.end(), [](const Described& a, const Described& b) {
        return std::tie(a.asset, a.order) < std::tie(b.asset, b.order);
    });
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

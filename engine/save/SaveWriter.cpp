#include "engine/save/SaveWriter.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/JsonTextWriter.h"
#include "engine/data/ObjectWriter.h"
#include "engine/data/Reflection.h"
#include "engine/save/ObjectIndex.h"
#include "engine/save/ReferenceTable.h"
#include "engine/save/SaveFormat.h"
#include "engine/save/SaveWriteContext.h"
#include "engine/save/TemplateOrigin.h"

#include <algorithm>
#include <cstring>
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
    using Placements = std::unordered_map<const GameObject*, SaveWriter::Placement>;

    EntryDescriber(const World& world, const SaveWriteContext& ctx, Placements& placements, uint64_t save)
        : sceneIndex_(world), ctx_(ctx), placements_(placements), save_(save) {}

    void Describe(int id, const GameObject& object, JsonTextWriter& out) {
        out.BeginObject();
        out.Key("id");
        out.Int(id);
        if (const auto* origin = object.GetComponent<TemplateOrigin>()) {
            const Transform& t = object.GetTransform();
            out.Key("kind");
            out.String("instance");
            out.Key("template");
            out.Int(ctx_.IdOf(AssetKind::Template, origin->templateName));
            out.Key("parent");
            t.Parent() ? out.Int(ctx_.IdOf(t.Parent()->GetGameObject())) : out.Null();
            out.Key("name");
            out.String(object.Name());
            out.Key("active");
            out.Bool(object.ActiveSelf());
            const SaveWriter::Placement& placement = PlacementOf(object);
            out.Key("position");
            out.Written(placement.positionText);
            out.Key("rotation");
            out.Written(placement.rotationText);
            out.Key("scale");
            out.Written(placement.scaleText);
            out.EndObject();
            return;
        }
        out.Key("kind");
        out.String("object");
        GameObject* instance = TemplateOrigin::InstanceAbove(object);
        const ObjectIndex& scope = instance ? IndexOf(*instance) : sceneIndex_;
        const ObjectIndex::Place place = scope.PlaceOf(object).value_or(ObjectIndex::Place{object.Path(), 0});
        out.Key("path");
        out.String(place.path);
        if (instance) {
            out.Key("within");
            out.Int(ctx_.IdOf(*instance));
        }
        if (place.occurrence > 0) {
            out.Key("occurrence");
            out.Int(place.occurrence);
        }
        out.EndObject();
    }

private:
    template <class V> static bool Same(const V& a, const V& b) {
        // Bit for bit: a NaN or a -0 is written as it is, like any other value.
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
    template <class V> std::string Text(const V& value) const {
        JsonTextWriter out;
        JsonCodec<V>::WriteText(value, ctx_, out);
        return out.Take();
    }
    const SaveWriter::Placement& PlacementOf(const GameObject& object) {
        const Transform& t = object.GetTransform();
        SaveWriter::Placement& placement = placements_[&object];
        const bool known = placement.save != 0;
        if (!known || !Same(placement.position, t.LocalPosition())) {
            placement.position = t.LocalPosition();
            placement.positionText = Text(placement.position);
        }
        if (!known || !Same(placement.rotation, t.LocalRotation())) {
            placement.rotation = t.LocalRotation();
            placement.rotationText = Text(placement.rotation);
        }
        if (!known || !Same(placement.scale, t.LocalScale())) {
            placement.scale = t.LocalScale();
            placement.scaleText = Text(placement.scale);
        }
        placement.save = save_;
        return placement;
    }

    const ObjectIndex& IndexOf(const GameObject& instance) {
        auto& slot = instanceIndexes_[&instance];
        if (!slot) {
            slot = std::make_unique<ObjectIndex>(instance);
        }
        return *slot;
    }

    ObjectIndex sceneIndex_;
    const SaveWriteContext& ctx_;
    Placements& placements_;
    const uint64_t save_;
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
        place.push_back(IndexAmongSiblings(object.GetTransform()));
        return places_.emplace(&object, std::move(place)).first->second;
    }

private:
    // The first time one child of a parent is asked about, all of its siblings are indexed: the stands of a
    // dealership share one parent.
    size_t IndexAmongSiblings(const Transform& transform) {
        if (auto it = siblingIndexes_.find(&transform); it != siblingIndexes_.end()) {
            return it->second;
        }
        const Transform* parent = transform.Parent();
        const std::vector<Transform*>& siblings = parent ? parent->Children() : world_.RootTransforms();
        for (size_t i = 0; i < siblings.size(); ++i) {
            siblingIndexes_.emplace(siblings[i], i);
        }
        return siblingIndexes_.at(&transform);
    }

    const World& world_;
    std::unordered_map<const GameObject*, std::vector<size_t>> places_;
    std::unordered_map<const Transform*, size_t> siblingIndexes_;
};

// A component marked for saving, where the file names it.
struct MarkedComponent {
    const Component* component;
    const TypeInfo* info;
    // Its object's place in scene order.
    const std::vector<size_t>* place;
    // Among the object's components: its place, and its index among those of its type.
    size_t position;
    int index;
};

// Every component of the scene marked for saving, in scene order and then in its object's order. Only the
// marked types' components are visited, not every object.
std::vector<MarkedComponent> FindMarked(const World& world, SceneOrder& order) {
    std::vector<MarkedComponent> marked;
    for (const TypeInfo* info : Reflection::Instance().TypesInRegistrationOrder()) {
        if (!MarkedForSaving(*info)) {
            continue;
        }
        for (const Component* c : world.ComponentsOfType(info->type)) {
            // Components waiting for destruction are gone for the save as they are for GetComponents.
            const std::vector<Component*> live = c->GetGameObject().GetComponents<Component>();
            int index = 0;
            for (size_t i = 0; i < live.size(); ++i) {
                if (live[i] == c) {
                    marked.push_back({c, info, &order.Of(c->GetGameObject()), i, index});
                    break;
                }
                const Component& other = *live[i];
                index += std::type_index(typeid(other)) == info->type ? 1 : 0;
            }
        }
    }
    std::sort(marked.begin(), marked.end(), [](const MarkedComponent& a, const MarkedComponent& b) {
        return a.place == b.place ? a.position < b.position : *a.place < *b.place;
    });
    return marked;
}

} // namespace

std::string SaveWriter::Write(const std::string& sceneName) {
    SaveWriteContext ctx(table_);
    SceneOrder order(world_);
    // Written first, as they decide which entries the table before them holds.
    JsonTextWriter components;
    components.BeginArray();
    for (const MarkedComponent& m : FindMarked(world_, order)) {
        components.BeginObject();
        components.Key("object");
        components.Int(ctx.IdOf(m.component->GetGameObject()));
        components.Key("type");
        components.String(m.info->name);
        components.Key("index");
        components.Int(m.index);
        components.Key("fields");
        ObjectWriter::WriteFields(*m.component, ctx, FIELD_SAVED, components);
        components.EndObject();
    }
    components.EndArray();

    struct Described {
        // Objects by their place in the scene, then assets by id.
        std::vector<size_t> order;
        bool asset;
        std::string entry;
    };
    std::vector<Described> described;
    EntryDescriber describer(world_, ctx, placements_, ++saves_);
    // Describing an entry may reach more (an instance's parent and template), so the list grows as we go.
    for (size_t i = 0; i < ctx.Reached().size(); ++i) {
        const int id = ctx.Reached()[i];
        JsonTextWriter entry;
        if (const GameObject* object = table_.ObjectAt(id)) {
            describer.Describe(id, *object, entry);
            described.push_back({order.Of(*object), false, entry.Take()});
        } else if (const std::optional<AssetKind> kind = table_.AssetKindAt(id)) {
            entry.BeginObject();
            entry.Key("id");
            entry.Int(id);
            entry.Key("kind");
            entry.String(KindName(*kind));
            entry.Key("name");
            entry.String(*table_.AssetAt(id, *kind));
            entry.EndObject();
            described.push_back({{static_cast<size_t>(id)}, true, entry.Take()});
        }
    }
    std::erase_if(placements_, [this](const auto& known) { return known.second.save != saves_; });
    // Objects in scene order, so instances are made again in the order they stood; assets after them.
    std::sort(described.begin(), described.end(), [](const Described& a, const Described& b) {
        return std::tie(a.asset, a.order) < std::tie(b.asset, b.order);
    });
    JsonTextWriter out;
    out.BeginObject();
    out.Key("magic");
    out.String(SAVE_MAGIC);
    out.Key("format");
    out.Int(SAVE_FORMAT_CURRENT);
    out.Key("scene");
    out.String(sceneName);
    out.Key("references");
    out.BeginArray();
    for (const Described& d : described) {
        out.Written(d.entry);
    }
    out.EndArray();
    out.Key("components");
    out.Written(components.Text());
    out.EndObject();
    return out.Take();
}

} // namespace engine

/*
 * Replays a recorded template build in two passes. The first creates every object with its
 * components, and the second fills in the component fields, so a reference can resolve to an
 * object that comes later in the list. Indices in the recipe select entries of the objects made so
 * far, which is why the order of nodes must not change.
 */
#include "engine/data/TemplateRecipe.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/RefContext.h"

#include <memory>

namespace engine {

GameObject* TemplateRecipe::Make(World& world, Transform* parent, const std::string& file) const {
    if (nodes.empty()) {
        return nullptr;
    }
    std::vector<GameObject*> made;
    made.reserve(nodes.size());
    for (const Node& node : nodes) {
        // A parent must come before its children, since made holds only the earlier nodes. Index
        // -1 attaches to the caller's parent.
        GameObject& object =
            world.CreateObject(node.name, node.parent < 0 ? parent : &made[node.parent]->GetTransform());
        object.SetTag(node.tag);
        if (node.layer != 0) {
            object.SetLayer(node.layer);
        }
        if (!node.active) {
            object.SetActive(false);
        }
        Transform& t = object.GetTransform();
        t.SetLocalPosition(node.position);
        if (node.rotation) {
            t.SetLocalRotation(*node.rotation);
        }
        t.SetLocalScale(node.scale);
        for (const Part& part : node.components) {
            object.AddComponent(part.info->create())->SetEnabled(part.enabled);
        }
        made.push_back(&object);
    }
    // Made when a field is first read from its JSON: most copies put every value as taken.
    std::vector<std::unique_ptr<ReadContext>> ctxs(contexts.size());
    auto contextOf = [&](int index) -> const ReadContext& {
        // Each context is created at most once and held by pointer, so the returned reference
        // stays valid for the remaining reads.
        auto& ctx = ctxs[static_cast<size_t>(index)];
        if (!ctx) {
            const Context& c = contexts[static_cast<size_t>(index)];
            ctx = std::make_unique<ReadContext>(world, c.file);
            ctx->SetInstanceRoot(c.root < 0 ? nullptr : made[static_cast<size_t>(c.root)]);
        }
        return *ctx;
    };
    for (const Read& read : reads) {
        GameObject& owner = *made[read.node];
        // One index picks both the live component and its recipe part, so the two lists must have
        // the same order.
        Component* component = owner.Components()[read.component].get();
        const TypeInfo& info = *nodes[read.node].components[read.component].info;
        for (const Field& f : read.fields) {
            // A type registered again since may have moved its fields.
            const FieldInfo* field = f.index < info.fields.size() && info.fields[f.index].name == f.key
                                         ? &info.fields[f.index]
                                         : info.FindField(f.key);
            std::string error;
            // The taken value is tried first. If put refuses it because the field now has another
            // type, the stored JSON is read instead. A field that fails is logged and the rest of
            // the copy is still completed.
            if (!field) {
                error = "unknown field";
            } else if (f.taken.has_value() && field->put && field->put(component, f.taken)) {
                continue;
            } else if (field->read(component, f.value, contextOf(read.context), error)) {
                continue;
            }
            Log().error("{}: {}: {}", file, owner.Path(), info.name + "." + f.key + ": " + error);
        }
    }
    return made.front();
}

} // namespace engine

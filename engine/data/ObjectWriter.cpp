/*
 * Turns live objects back into JSON through the fields registered for their component types. Tree
 * makes one WriteContext with the root set and Entry recurses with it, so references within the
 * tree come out relative to that root. Templates leave no trace: each object is written in full,
 * with local transforms and with component and child lists that may be empty.
 */
#include "engine/data/ObjectWriter.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/JsonTextWriter.h"
#include "engine/data/Reflection.h"

namespace engine {

Json ObjectWriter::Fields(const Component& component, const WriteContext& ctx, uint32_t flags) {
    Json out = Json::object();
    const TypeInfo* info = Reflection::Instance().TypeOf(component);
    if (!info) {
        return out;
    }
    for (const FieldInfo& f : info->fields) {
        // One shared bit is enough: a filter of 6 takes a field flagged 2. With 0, even fields
        // without flags are written.
        if (flags == 0 || (f.flags & flags) != 0) {
            out[f.name] = f.write(static_cast<const Component*>(&component), ctx);
        }
    }
    return out;
}

void ObjectWriter::WriteFields(const Component& component, const WriteContext& ctx, uint32_t flags,
                               JsonTextWriter& out) {
    out.BeginObject();
    // An unregistered type still gives an empty object, as in Fields. The filter must stay the
    // same as there, or the two forms would differ.
    if (const TypeInfo* info = Reflection::Instance().TypeOf(component)) {
        for (const FieldInfo& f : info->fields) {
            if (flags == 0 || (f.flags & flags) != 0) {
                out.Key(f.name);
                WriteFieldText(f, static_cast<const Component*>(&component), ctx, out);
            }
        }
    }
    out.EndObject();
}

Json ObjectWriter::Tree(const GameObject& root) {
    WriteContext ctx;
    ctx.SetInstanceRoot(&root);
    return Entry(root, ctx);
}

Json ObjectWriter::Entry(const GameObject& object, const WriteContext& ctx) {
    const Transform& t = object.GetTransform();
    Json entry = {{"name", object.Name()},
                  {"tag", object.Tag()},
                  {"layer", object.Layer()},
                  {"active", object.ActiveSelf()},
                  {"position", JsonCodec<Vec3>::Write(t.LocalPosition(), ctx)},
                  {"rotation", JsonCodec<Quat>::Write(t.LocalRotation(), ctx)},
                  {"scale", JsonCodec<Vec3>::Write(t.LocalScale(), ctx)}};
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        const TypeInfo* info = Reflection::Instance().TypeOf(*c);
        if (!info) {
            Log().warn("'{}' has a component of an unregistered type; it is not written", object.Path());
            continue;
        }
        Json fields = Fields(*c, ctx);
        // Set after the fields, so these two keys win over a field of the same name; ObjectBuilder
        // handles them itself and skips them when it reads fields.
        fields["type"] = info->name;
        fields["enabled"] = c->Enabled();
        components.push_back(fields);
    }
    entry["components"] = components;
    Json children = Json::array();
    for (const Transform* child : t.Children()) {
        children.push_back(Entry(child->GetGameObject(), ctx));
    }
    entry["children"] = children;
    return entry;
}

} // namespace engine

#pragma once

#include "engine/data/RefContext.h"
#include "engine/data/TypeInfo.h"

namespace engine {

class Component;
class GameObject;
class JsonTextWriter;

// Writes objects and components as JSON: the format ObjectBuilder reads, and the script driver's dumps.
class ObjectWriter {
public:
    // A component's reflected fields by name, in declaration order; flags filters them (0 = all).
    static Json Fields(const Component& component, const WriteContext& ctx, uint32_t flags = 0);
    // The same, written as text: the bytes of the dump of Fields.
    static void WriteFields(const Component& component, const WriteContext& ctx, uint32_t flags,
                            JsonTextWriter& out);
    // The whole tree as an instance: references inside it are written relative to its root ("#/...").
    static Json Tree(const GameObject& root);

private:
    static Json Entry(const GameObject& object, const WriteContext& ctx);
};

} // namespace engine

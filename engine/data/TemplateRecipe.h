#pragma once

#include "engine/core/Math.h"
#include "engine/data/TypeInfo.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

// What building a template from its file came to, taken once (ObjectBuilder::Recipe) so that further
// copies are made without reading, merging and looking up the file again: the objects in the order they were
// made, each with its final name, tag, layer, active flag, placement and components, then the component
// fields as the file gave them. A field whose value holds no reference gets the value the first build read;
// the others are read again for every copy, so references inside the copy resolve to the copy. Made inside a
// World::Batch, a copy is what building the file again would give.
class TemplateRecipe {
public:
    struct Part {
        const TypeInfo* info = nullptr;
        bool enabled = true;
    };
    struct Node {
        // Index of the parent node; -1 for the root.
        int parent = -1;
        std::string name;
        std::string tag;
        int layer = 0;
        bool active = true;
        Vec3 position{0.0f};
        // The rotation the file gave (set as the file's would be); none keeps the default.
        std::optional<Quat> rotation;
        Vec3 scale{1.0f};
        std::vector<Part> components;
    };
    // The file and instance root that references of a read resolve against.
    struct Context {
        std::string file;
        int root = -1;
    };
    struct Field {
        std::string key;
        // Where the type lists the field when the recipe was taken; checked by name before use.
        size_t index = 0;
        Json value;
        // What the first build read from value, for a field copied by value; empty otherwise.
        std::any taken;
    };
    struct Read {
        int node = 0;
        size_t component = 0;
        int context = 0;
        std::vector<Field> fields;
    };

    std::vector<Node> nodes;
    std::vector<Context> contexts;
    std::vector<Read> reads;

    // The copy's root under parent, or null for an empty recipe. Field errors are logged against file.
    GameObject* Make(World& world, Transform* parent, const std::string& file) const;
};

} // namespace engine

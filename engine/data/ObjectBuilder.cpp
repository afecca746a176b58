/*
 * Turns JSON entries into objects in two passes. Add walks an entry through Build, which makes the
 * object or expands its template, and Fill, which sets names and transforms at once, queues
 * component fields in pending_ and recurses for children. Finish then reads the queued fields,
 * when the objects they may refer to exist, and moves them to finished_, from which Recipe makes
 * its description. A template's own entries are filled before the entry that uses it, so later
 * values override earlier ones both on the objects and in the queue.
 */
#include "engine/data/ObjectBuilder.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/TemplateLibrary.h"

#include <algorithm>
#include <any>
#include <iterator>

namespace engine {

namespace {
// Depth grows when a template's source is entered, not for children, so it bounds a template that
// contains itself: depths 0 to 15 expand, and at 16 an error is counted and a plain object is made
// instead.
constexpr int MAX_TEMPLATE_DEPTH = 16;

// The first of the objects with that name, taken out of the list so that a second entry of the same name
// matches the next one.
GameObject* TakeByName(std::vector<Transform*>& objects, const std::string& name) {
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if ((*it)->GetGameObject().Name() == name) {
            GameObject* found = &(*it)->GetGameObject();
            objects.erase(it);
            return found;
        }
    }
    return nullptr;
}

// "A/B/C": A among the objects, then B below it and C below that, each the first of its name.
GameObject* FindByPath(const std::vector<Transform*>& objects, const std::string& path) {
    GameObject* found = nullptr;
    const std::vector<Transform*>* level = &objects;
    size_t start = 0;
    // "Frame/Seat" has 10 characters: the first pass ends at 5 and restarts at 6, the second finds
    // no slash, ends at 10 and sets start to 11, which stops the loop. A trailing slash gives one
    // more pass with an empty name.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        found = nullptr;
        for (Transform* t : *level) {
            if (t->GetGameObject().Name() == name) {
                found = &t->GetGameObject();
                break;
            }
        }
        if (!found) {
            return nullptr;
        }
        level = &found->GetTransform().Children();
        start = end + 1;
    }
    return found;
}

std::string Describe(const Json& entry) {
    return entry.is_object() && entry.contains("name") && entry["name"].is_string()
               ? entry["name"].get<std::string>()
               : std::string("(unnamed)");
}
} // namespace

// The context is made from file_, not from the parameter, which has been moved from by then; this
// relies on file_ being declared before sceneCtx_. It is given no instance root, so a "#" in a
// plain scene entry resolves to null.
ObjectBuilder::ObjectBuilder(World& world, std::string file)
    : world_(world), file_(std::move(file)), sceneCtx_(std::make_shared<ReadContext>(world, file_)) {}

void ObjectBuilder::Error(const GameObject& object, const std::string& message) {
    // The path only when there is an error: taken for every object and component, it cost a loaded scene
    // time in the square of its depth.
    Error(object.Path(), message);
}

void ObjectBuilder::Error(const std::string& where, const std::string& message) {
    ++errors_;
    Log().error("{}: {}: {}", file_, where, message);
}

GameObject* ObjectBuilder::Add(const Json& entry, Transform* parent, bool asInstance) {
    if (!asInstance) {
        return Build(entry, parent, sceneCtx_, 0);
    }
    auto ctx = std::make_shared<ReadContext>(world_, file_);
    GameObject* root = Build(entry, parent, ctx, 0);
    // The root is known only after the build, which is early enough: component fields are read in
    // Finish, and the queue shares this context by pointer.
    ctx->SetInstanceRoot(root);
    return root;
}

GameObject* ObjectBuilder::Build(const Json& entry, Transform* parent,
                                 const std::shared_ptr<ReadContext>& ctx, int depth) {
    if (!entry.is_object()) {
        Error(parent ? parent->GetGameObject().Path() : std::string("scene"),
              "an object entry must be a JSON object");
        return nullptr;
    }
    GameObject* object = nullptr;
    bool fromTemplate = false;
    if (entry.contains("template")) {
        const Json& t = entry["template"];
        const Json* source = nullptr;
        if (!t.is_string()) {
            Error(Describe(entry), "\"template\" must be a template name");
        } else if (depth >= MAX_TEMPLATE_DEPTH) {
            Error(Describe(entry), "templates nest too deep (a template that contains itself?)");
        } else if (!(source = world_.System<TemplateLibrary>().Find(t.get<std::string>()))) {
            Error(Describe(entry), "no template named '" + t.get<std::string>() + "'");
        }
        if (source) {
            // The template's entries get a context of their own, so that "#" in them means the
            // template's root. The entry that uses the template is still filled with the caller's
            // ctx.
            auto templateCtx =
                std::make_shared<ReadContext>(world_, "templates/" + t.get<std::string>() + ".json");
            object = Build(*source, parent, templateCtx, depth + 1);
            templateCtx->SetInstanceRoot(object);
            fromTemplate = object != nullptr;
        }
    }
    // Reached without a template and also when one could not be used, so the entry's own fields
    // and children still get an object. A template's root was recorded by the inner Build, which
    // keeps made_ free of duplicates and puts parents before their children.
    if (!object) {
        object = &world_.CreateObject("GameObject", parent);
        made_.push_back(object);
    }
    Fill(*object, entry, ctx, depth, fromTemplate);
    return object;
}

void ObjectBuilder::Fill(GameObject& object, const Json& entry, const std::shared_ptr<ReadContext>& ctx,
                         int depth, bool fromTemplate) {
    ApplyObjectFields(object, entry);
    if (entryListener_) {
        entryListener_(object, entry, fromTemplate);
    }
    if (entry.contains("components")) {
        AddComponents(object, entry["components"], ctx, fromTemplate);
    }
    if (!entry.contains("children")) {
        return;
    }
    const Json& children = entry["children"];
    if (!children.is_array()) {
        Error(object, "\"children\" must be a list");
        return;
    }
    // What the template made may be overridden by name; the rest of the entries add objects after them.
    std::vector<Transform*> made;
    if (fromTemplate) {
        // A copy, taken before this list adds any child, so that objects it adds cannot become
        // targets of its later entries.
        made = object.GetTransform().Children();
    }
    // Names use up this list while paths search made in full. If the template made two objects
    // named Leg, two Leg entries override them in turn, and a third finds none left and adds an
    // object.
    std::vector<Transform*> unmatched = made;
    for (const Json& child : children) {
        const std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                     ? child["name"].get<std::string>()
                                     : std::string();
        if (!fromTemplate || name.empty() || child.contains("template")) {
            Build(child, &object.GetTransform(), ctx, depth);
        } else if (name.find('/') != std::string::npos) {
            // A path only reaches into what exists: it never makes an object.
            if (GameObject* target = FindByPath(made, name)) {
                if (entryListener_) {
                    entryListener_(*target, child, true);
                }
                Json fields = child;
                // With the name left in, Fill would rename the target to the whole path.
                fields.erase("name");
                Fill(*target, fields, ctx, depth, true);
            } else {
                Error(object, "the template has no child '" + name + "' to override");
            }
        } else if (GameObject* target = TakeByName(unmatched, name)) {
            Fill(*target, child, ctx, depth, true);
        } else {
            Build(child, &object.GetTransform(), ctx, depth);
        }
    }
}

void ObjectBuilder::ApplyObjectFields(GameObject& object, const Json& entry) {
    // Errors name the object as the file does, so the name is taken first.
    auto read = [&](const char* key, auto& value) {
        // A missing key leaves the object as it is, which is what lets an override keep the
        // template's values.
        if (!entry.contains(key)) {
            return false;
        }
        std::string error;
        using V = std::decay_t<decltype(value)>;
        if (!JsonCodec<V>::Read(value, entry[key], *sceneCtx_, error)) {
            Error(object, std::string(key) + ": " + error);
            return false;
        }
        return true;
    };
    std::string text;
    if (read("name", text)) {
        object.SetName(text);
    }
    if (read("tag", text)) {
        object.SetTag(text);
    }
    int layer = 0;
    if (read("layer", layer)) {
        if (layer < 0 || layer >= GameObject::LAYER_COUNT) {
            Error(object, "layer: must be 0 to 31");
        } else {
            object.SetLayer(layer);
        }
    }
    bool active = true;
    if (read("active", active)) {
        object.SetActive(active);
    }
    Transform& t = object.GetTransform();
    Vec3 v{};
    if (read("position", v)) {
        t.SetLocalPosition(v);
    }
    Quat q = t.LocalRotation();
    if (read("rotation", q)) {
        t.SetLocalRotation(q);
        // A later entry for the same object replaces this, so Recipe gets the last rotation as it
        // was read, not as the transform returns it.
        rotations_[&object] = q;
    }
    if (read("scale", v)) {
        t.SetLocalScale(v);
    }
}

void ObjectBuilder::AddComponents(GameObject& object, const Json& list,
                                  const std::shared_ptr<ReadContext>& ctx, bool mergeByType) {
    if (!list.is_array()) {
        Error(object, "\"components\" must be a list");
        return;
    }
    // Components this list has already used, found or made, so that two entries of one type go to
    // two components. If the template has one of that type, the first entry merges into it and the
    // second makes another.
    std::vector<Component*> merged;
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error(object, "a component entry needs a \"type\" name");
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* info = Reflection::Instance().FindType(typeName);
        if (!info) {
            Error(object, "unknown component type '" + typeName + "'");
            continue;
        }
        Component* component = nullptr;
        if (mergeByType) {
            for (const auto& c : object.Components()) {
                if (Reflection::Instance().TypeOf(*c) == info &&
                    std::find(merged.begin(), merged.end(), c.get()) == merged.end()) {
                    component = c.get();
                    break;
                }
            }
        }
        if (!component) {
            if (!info->create) {
                Error(object, "component type '" + typeName + "' cannot be made from data");
                continue;
            }
            component = object.AddComponent(info->create());
        }
        merged.push_back(component);
        if (entry.contains("enabled")) {
            if (entry["enabled"].is_boolean()) {
                component->SetEnabled(entry["enabled"].get<bool>());
            } else {
                Error(object, typeName + ".enabled: expected true or false");
            }
        }
        // The entry is copied with its context because its fields wait for Finish. A merge queues
        // it behind the template's entry for the same component.
        pending_.push_back({component, entry, ctx});
    }
}

TemplateRecipe ObjectBuilder::Recipe() const {
    TemplateRecipe recipe;
    std::unordered_map<const GameObject*, int> nodeOf;
    for (const GameObject* object : made_) {
        TemplateRecipe::Node node;
        const Transform* parent = object->GetTransform().Parent();
        // Parents come before children in made_, so a parent made here already has a number. The
        // first node gets -1 when its parent lies outside; another node with -1 would be a second
        // root, and the recipe comes back empty.
        const auto parentNode = parent ? nodeOf.find(&parent->GetGameObject()) : nodeOf.end();
        node.parent = parentNode == nodeOf.end() ? -1 : parentNode->second;
        if (node.parent < 0 && !recipe.nodes.empty()) {
            // Only one tree can be made again.
            return {};
        }
        node.name = object->Name();
        node.tag = object->Tag();
        node.layer = object->Layer();
        node.active = object->ActiveSelf();
        node.position = object->GetTransform().LocalPosition();
        if (auto it = rotations_.find(object); it != rotations_.end()) {
            node.rotation = it->second;
        }
        node.scale = object->GetTransform().LocalScale();
        for (const auto& c : object->Components()) {
            node.components.push_back({Reflection::Instance().TypeOf(*c), c->Enabled()});
            // A component without a registered type or a create function could not be made again,
            // so the whole recipe is given up.
            if (!node.components.back().info || !node.components.back().info->create) {
                return {};
            }
        }
        nodeOf.emplace(object, static_cast<int>(recipe.nodes.size()));
        recipe.nodes.push_back(std::move(node));
    }
    std::unordered_map<const ReadContext*, int> contextOf;
    for (const PendingFields& p : finished_) {
        const GameObject& owner = p.component->GetGameObject();
        const auto node = nodeOf.find(&owner);
        if (node == nodeOf.end()) {
            return {};
        }
        TemplateRecipe::Read read;
        read.node = node->second;
        const auto& components = owner.Components();
        read.component =
            static_cast<size_t>(std::find_if(components.begin(), components.end(),
                                             [&](const auto& c) { return c.get() == p.component; }) -
                                components.begin());
        // Components read under one context share its number. The size is taken before the new
        // context is pushed, so the first gets 0 and the next 1.
        auto [context, isNew] = contextOf.try_emplace(p.ctx.get(), static_cast<int>(recipe.contexts.size()));
        if (isNew) {
            const auto root = nodeOf.find(p.ctx->InstanceRoot());
            recipe.contexts.push_back({p.ctx->File(), root == nodeOf.end() ? -1 : root->second});
        }
        read.context = context->second;
        const TypeInfo& info = *recipe.nodes[read.node].components[read.component].info;
        for (const auto& [key, value] : p.fields.items()) {
            if (key == "type" || key == "enabled") {
                continue;
            }
            const FieldInfo* field = info.FindField(key);
            // A known field is stored by its position in info.fields, the third as 2, which needs
            // FindField to return a pointer into that list; an unknown one gets the list's size.
            // The take call reads the component as it stands now, which is why Finish must have
            // run.
            read.fields.push_back(
                {key, field ? static_cast<size_t>(field - info.fields.data()) : info.fields.size(), value,
                 field && field->take ? field->take(p.component) : std::any()});
        }
        recipe.reads.push_back(std::move(read));
    }
    return recipe;
}

void ObjectBuilder::Finish() {
    std::vector<PendingFields> pending;
    // Emptied first, so that a second Finish handles just what was added since the last one.
    pending.swap(pending_);
    for (const PendingFields& p : pending) {
        const TypeInfo* info = Reflection::Instance().TypeOf(*p.component);
        const GameObject& owner = p.component->GetGameObject();
        for (const auto& [key, value] : p.fields.items()) {
            if (key == "type" || key == "enabled") {
                continue;
            }
            const FieldInfo* field = info->FindField(key);
            if (!field) {
                Error(owner, info->name + "." + key + ": unknown field");
                continue;
            }
            std::string error;
            // Entries are read in queue order, so a template's salePrice of 1200 is set first and
            // an override's 900 then replaces it. A failed read is counted and the loop goes on
            // with the next field.
            if (!field->read(static_cast<Component*>(p.component), value, *p.ctx, error)) {
                Error(owner, info->name + "." + key + ": " + error);
            }
        }
    }
    finished_.insert(finished_.end(), std::make_move_iterator(pending.begin()),
                     std::make_move_iterator(pending.end()));
}

} // namespace engine

/*
 * Lends out copies of templates and takes them back for reuse, with one first-in, first-out queue
 * per template name. An object leaves its queue when handed out and is the caller's to place,
 * activate and return. Returned objects wait inactive under the pool's own object. They are filed
 * by their current name, so renaming one while it is out would put it in a different queue.
 */
#include "game/floor/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/data/TypeBuilder.h"

#include <algorithm>

void ObjectPool::Reflect() {
    engine::Reflection::Instance()
        .Register<ObjectPool>("ObjectPool")
        .Field("objectPool", &ObjectPool::objectPool, engine::FIELD_SAVED);
}

engine::GameObject* ObjectPool::GetObject(const engine::TemplateRef& prefab) {
    if (auto it = objectPool.find(prefab.name); it != objectPool.end()) {
        auto& queue = it->second;
        // Objects destroyed elsewhere leave dead handles behind; they are skipped, not handed out.
        while (!queue.empty()) {
            engine::GameObject* object = queue.front().Get();
            queue.pop_front();
            if (object && !object->IsDoomed()) {
                return object;
            }
        }
    }
    return CreateNewObject(prefab);
}

engine::GameObject* ObjectPool::CreateNewObject(const engine::TemplateRef& prefab) {
    engine::GameObject* copy = GetWorld().System<engine::TemplateLibrary>().Instantiate(prefab.name);
    if (!copy) {
        engine::Log().error("ObjectPool on '{}': no template '{}' to make a copy of", GetGameObject().Path(),
                            prefab.name);
        return nullptr;
    }
    // ReturnObject uses the object's name as its key, so it must equal the name GetObject looks
    // up, or the copy would not be found for reuse.
    copy->SetName(prefab.name);
    return copy;
}

void ObjectPool::ReturnObject(engine::GameObject* obj) {
    if (!obj) {
        engine::Log().warn("ObjectPool on '{}': nothing to return", GetGameObject().Path());
        return;
    }
    auto& queue = objectPool[obj->Name()];
    const engine::Ref<engine::GameObject> ref(obj);
    // An object queued twice would be handed to two callers at once.
    if (std::find(queue.begin(), queue.end(), ref) == queue.end()) {
        queue.push_back(ref);
    } else {
        engine::Log().warn("'{}' is already waiting in the pool; not queued again", obj->Path());
    }
    // Also done for an object that was already queued, so a repeated return still leaves it hidden
    // under the pool.
    obj->GetTransform().SetParent(&GetTransform());
    obj->SetActive(false);
}

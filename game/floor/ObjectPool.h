#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"

#include <deque>
#include <map>
#include <string>

namespace engine {
class GameObject;
}

// Recycles stands, ghosts and vehicle models by template name, so trading never makes and destroys scene
// objects over and over. A pooled object waits inactive under the pool's own object; callers place, parent
// and activate what they get.
class ObjectPool : public engine::Component {
public:
    static void Reflect();

    // Saved: the queues of waiting objects by name.
    std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> objectPool;

    // The first waiting object of the template's name, or a new copy of the template.
    engine::GameObject* GetObject(const engine::TemplateRef& prefab);
    // A copy of the template, named exactly as the template so that it comes back to the same queue; null
    // (logged) when there is no such template.
    engine::GameObject* CreateNewObject(const engine::TemplateRef& prefab);
    // Puts the object at the back of its name's queue, under the pool, inactive. An object already waiting in
    // the pool is not queued twice (it would then be handed out twice).
    void ReturnObject(engine::GameObject* obj);
};

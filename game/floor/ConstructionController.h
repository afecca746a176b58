#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"

namespace engine {
class Camera;
}

// Holds an item in front of the camera, for editor-bound controls.
class ConstructionController : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<engine::GameObject> itemObject;
    float distance = 3.0f;

    void SetItemObject(const engine::Ref<engine::GameObject>& obj) { itemObject = obj; }
    // Holds a new copy of the template; an unknown template (logged) leaves the held item as it was.
    void StartConstructingItem(const engine::TemplateRef& item);

protected:
    // Takes the main camera.
    void OnFirstFrame() override;
    void OnFrame() override;
};

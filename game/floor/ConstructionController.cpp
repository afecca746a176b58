/*
 * Keeps one object hanging in front of the main camera, so that it follows the view. The camera is
 * looked up once on the first frame, the object arrives through SetItemObject or as a fresh
 * template copy from StartConstructingItem, and OnFrame moves it each frame. Both are references
 * that are resolved again at every frame step, so the step simply rests while either is missing.
 */
#include "game/floor/ConstructionController.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/PictureCodec.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/data/TemplateRefCodec.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace {
// The held item's rotation is built from these components and the camera's w.
constexpr float ITEM_ROTATION_X = -90.0f;
} // namespace

void ConstructionController::Reflect() {
    engine::Reflection::Instance()
        .Register<ConstructionController>("ConstructionController")
        .Field("playerCamera", &ConstructionController::playerCamera, engine::FIELD_RUNTIME)
        .Field("itemObject", &ConstructionController::itemObject)
        .Field("distance", &ConstructionController::distance)
        .Operation("SetItemObject", &ConstructionController::SetItemObject)
        .Operation("StartConstructingItem", &ConstructionController::StartConstructingItem);
}

void ConstructionController::OnFirstFrame() {
    playerCamera = engine::Camera::Main(GetWorld());
    if (!playerCamera) {
        engine::Log().warn("ConstructionController on '{}': no main camera to hold items in front of",
                           GetGameObject().Path());
    }
}

void ConstructionController::OnFrame() {
    engine::GameObject* item = itemObject.Get();
    engine::Camera* camera = playerCamera.Get();
    if (!item || !camera) {
        return;
    }
    const engine::Transform& view = camera->GetTransform();
    // The view direction is scaled by distance: a camera at (0, 2, 0) looking along (0, 0, 1) with
    // the default 3 puts the item at (0, 2, 3).
    item->GetTransform().SetPosition(view.Position() + view.Forward() * distance);
    // Quaternions here are (x, y, z, w); glm takes w first. The transform normalises the result.
    item->GetTransform().SetRotation(engine::Quat(view.Rotation().w, ITEM_ROTATION_X, 0.0f, 0.0f));
}

void ConstructionController::StartConstructingItem(const engine::TemplateRef& item) {
    if (engine::GameObject* copy = GetWorld().System<engine::TemplateLibrary>().Instantiate(item.name)) {
        // Only the reference changes hands. An item held before is not removed here; it stays
        // where the last frame put it.
        itemObject = copy;
    } else {
        engine::Log().warn("ConstructionController on '{}': no template '{}' to construct",
                           GetGameObject().Path(), item.name);
    }
}

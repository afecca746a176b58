/*
 * Turns the player's stepping into and out of this trigger into a choice of ride: entering hands
 * the ride and its exit spot to GameManager and shows the get-on button, and leaving hides the
 * button. Both events pass through IsPlayer first, and the ride is looked up once at creation.
 * Leaving does not clear what the registry was given.
 */
#include "game/floor/EnterVehicle.h"

#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/core/Strings.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "services/bike/BikeController.h"

void EnterVehicle::Reflect() {
    engine::Reflection::Instance()
        .Register<EnterVehicle>("EnterVehicle")
        .Field("rccv3", &EnterVehicle::rccv3, engine::FIELD_RUNTIME)
        .Field("exitPosition", &EnterVehicle::exitPosition);
}

void EnterVehicle::OnCreate() {
    rccv3 = GetGameObject().GetComponentInParent<BikeController>();
    if (!rccv3) {
        engine::Log().error(
            "EnterVehicle '{}': no BikeController on it or above it; the ride cannot be entered",
            GetGameObject().Path());
    }
}

bool EnterVehicle::IsPlayer(const engine::Collider& other) const {
    const engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag(Strings::TAG_PLAYER)) {
        return false;
    }
    const BikeController* ride = rccv3.Get();
    // A tagged object that hangs under the ride's transform does not count. With no ride found,
    // the tag alone decides.
    return !ride || !object.GetTransform().IsChildOf(ride->GetTransform());
}

void EnterVehicle::OnTriggerEntered(engine::Collider& other) {
    if (!IsPlayer(other) || !rccv3) {
        return;
    }
    if (GameManager* registry = GameManager::Instance) {
        // The registry learns the ride before the button appears.
        registry->SetRCC_Controller(rccv3.Get());
        registry->SetCarExitPosition(exitPosition.Get());
    }
    if (GUIManage* ui = GUIManage::Instance) {
        GUIManage::SetShown(ui->carEnterBtn, true);
    }
}

void EnterVehicle::OnTriggerLeft(engine::Collider& other) {
    if (!IsPlayer(other)) {
        return;
    }
    if (GUIManage* ui = GUIManage::Instance) {
        GUIManage::SetShown(ui->carEnterBtn, false);
    }
}

/*
 * Swaps which of two rigs is active, placing the incoming one where the outgoing one stands, and
 * flips a bike between controlled and parked along with the matching control hints. The view is
 * remembered in thirdPersonView, while the riding state is read from the bike itself on each
 * toggle. Both operations log a warning and change nothing when a reference they depend on is
 * unset.
 */
#include "app/showroom/sandbox/DemoControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "services/bike/BikeController.h"

namespace {
// The first-person rig's origin sits this far above the third-person rig's feet.
constexpr float RIG_HEIGHT_OFFSET = 0.5f;
} // namespace

void DemoControls::Reflect() {
    engine::Reflection::Instance()
        .Register<DemoControls>("DemoControls")
        .Field("firstPerson", &DemoControls::firstPerson)
        .Field("thirdPerson", &DemoControls::thirdPerson)
        .Field("thirdPersonCamera", &DemoControls::thirdPersonCamera)
        .Field("bike", &DemoControls::bike)
        .Field("walkingControls", &DemoControls::walkingControls)
        .Field("ridingControls", &DemoControls::ridingControls)
        .Field("thirdPersonView", &DemoControls::thirdPersonView, engine::FIELD_RUNTIME)
        .Operation("SwitchView", &DemoControls::SwitchView)
        .Operation("ToggleBikeControl", &DemoControls::ToggleBikeControl);
}

void DemoControls::SwitchView() {
    engine::GameObject* fps = firstPerson.Get();
    engine::GameObject* tps = thirdPerson.Get();
    if (!fps || !tps) {
        engine::Log().warn("DemoControls on '{}': both rigs must be set to switch views",
                           GetGameObject().Path());
        return;
    }
    engine::GameObject& from = thirdPersonView ? *tps : *fps;
    engine::GameObject& to = thirdPersonView ? *fps : *tps;
    // Going to third person lowers the position and coming back raises it by the same amount, so
    // repeated switches don't drift: a first-person origin at y 1.5 puts the third-person rig at
    // 1.0, and the return gives 1.5 again.
    const float lift = thirdPersonView ? RIG_HEIGHT_OFFSET : -RIG_HEIGHT_OFFSET;
    to.GetTransform().SetPositionAndRotation(from.GetTransform().Position() + engine::Vec3(0.0f, lift, 0.0f),
                                             from.GetTransform().Rotation());
    from.SetActive(false);
    to.SetActive(true);
    if (engine::GameObject* camera = thirdPersonCamera.Get()) {
        // The flag still holds the old view here, so its negation is the new one; it must be
        // flipped last.
        camera->SetActive(!thirdPersonView);
    }
    thirdPersonView = !thirdPersonView;
}

void DemoControls::ToggleBikeControl() {
    if (BikeController* b = bike.Get()) {
        // The state being switched to, not the current one.
        const bool riding = !b->canControl;
        b->SetCanControl(riding);
        if (engine::GameObject* walking = walkingControls.Get()) {
            walking->SetActive(!riding);
        }
        if (engine::GameObject* controls = ridingControls.Get()) {
            controls->SetActive(riding);
        }
    } else {
        engine::Log().warn("DemoControls on '{}': no bike set", GetGameObject().Path());
    }
}

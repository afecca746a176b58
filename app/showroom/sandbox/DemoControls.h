#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class BikeController;

// The demo scene's HUD operations: switch between the first- and third-person rigs, and hand the parked bike
// its controls or take them away. The dealership's registry does the same for the real game.
class DemoControls : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::GameObject> firstPerson;
    engine::Ref<engine::GameObject> thirdPerson;
    engine::Ref<engine::GameObject> thirdPersonCamera;
    engine::Ref<BikeController> bike;
    // Shown while walking / while riding.
    engine::Ref<engine::GameObject> walkingControls;
    engine::Ref<engine::GameObject> ridingControls;
    bool thirdPersonView = false;

    void SwitchView();
    void ToggleBikeControl();
};

#pragma once

#include "engine/data/TemplateLibrary.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "services/bike/BikeController.h"
#include "services/bike/BikeTypes.h"
#include "tests/support/PlayTestWorld.h"

#include <string>

// A floor 60 m square with its top at y = 0, the shipped riding controls on screen and the shipped bike on
// the floor at the origin, facing +Z.
class BikeTestWorld : public engine::PlayTestWorld {
public:
    BikeTestWorld() {
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        RegisterBikeTypes();
        Box("Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
        engine::GameObject& canvas = CreateObject("HUD");
        canvas.AddComponent<engine::Canvas>();
        EXPECT_NE(Templates().Instantiate("RidingControls", &canvas.GetTransform()), nullptr);
        engine::GameObject* made =
            Templates().Instantiate("PlayerBike", engine::Vec3(0.0f), engine::QuatIdentity());
        EXPECT_NE(made, nullptr);
        bike = made;
        controller = bike->GetComponent<BikeController>();
        StepFrames(2);
    }

    engine::Vec3 At() const { return bike->GetTransform().Position(); }
    // Heading on the ground in degrees, 0 along +Z, positive towards +X.
    float Heading() const {
        const engine::Vec3 f = bike->GetTransform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    engine::GameObject* bike = nullptr;
    BikeController* controller = nullptr;
};

#pragma once

#include "engine/anim/AnimTypes.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "services/rigs/RigTypes.h"
#include "services/rigs/ThirdPersonCamera.h"
#include "services/rigs/ThirdPersonUserControl.h"
#include "tests/support/PlayTestWorld.h"

#include <string>

// A floor 40 m square with its top at y = 0, the shipped rig templates, and the pointer and keys to drive
// them.
class RigTestWorld : public engine::PlayTestWorld {
public:
    static constexpr float STICK_RANGE = 150.0f;

    RigTestWorld() {
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterAnimTypes();
        engine::RegisterUiTypes();
        RegisterRigTypes();
        Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }

    engine::GameObject& Spawn(const std::string& templateName, const engine::Vec3& at) {
        engine::GameObject* made = Templates().Instantiate(templateName, at, engine::QuatIdentity());
        EXPECT_NE(made, nullptr) << templateName;
        return *made;
    }

    // The third-person rig and its camera wired to each other, as a scene sets them.
    engine::GameObject& SpawnThirdPerson(const engine::Vec3& at) {
        engine::GameObject& player = Spawn("TPS_Player", at);
        camera = &Spawn("TPS_Camera", at);
        auto* view = camera->GetComponent<ThirdPersonCamera>();
        view->target = &player;
        player.GetComponent<ThirdPersonUserControl>()->cameraRig = view;
        return player;
    }

    // The shipped on-screen walking controls on a screen canvas at the reference size.
    engine::GameObject& WalkingControlsOnScreen() {
        engine::GameObject& canvas = CreateObject("HUD");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject* controls = Templates().Instantiate("WalkingControls", &canvas.GetTransform());
        EXPECT_NE(controls, nullptr);
        return *controls;
    }

    engine::GameObject* camera = nullptr;

    void Touch(int finger, engine::Vec2 at, engine::TouchPhase phase) { In().InjectTouch(finger, at, phase); }
};

#pragma once

#include "engine/anim/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsQuery.h"

#include <string>

namespace engine {
class Animator;
}

// Plants both feet on the ground under them in the IK pass (steps, the ramp, stand platforms): a ray from a
// unit above each animated foot finds the ground within a unit below it. Both feet fade in and out together.
class SetIKFoot : public engine::Component {
public:
    static void Reflect();

    std::string aboutIK;
    bool isActiveIK = true;
    engine::LayerMask groundMask = engine::ALL_LAYERS;
    float footPlacementOffset = 0.01f;
    float changeRate = 0.2f;
    float footWeight = 1.0f;
    float multiplierValue = 2.0f;
    engine::Ref<engine::Animator> anim;
    float _footWeight = 0.0f;

    void SetActiveIK(bool _condition);
    // Puts one foot on the ground along rayDir, turned to the ground's slope; a foot over a hole keeps its
    // pose.
    void AdjustFootIK(engine::IkGoal ikGoal, const engine::Vec3& rayDir);

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnIkPass(int layer) override;
};

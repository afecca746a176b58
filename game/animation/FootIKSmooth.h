#pragma once

#include "engine/anim/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsQuery.h"

namespace engine {
class Animator;
}

// Plants each foot on uneven ground on its own: while a short ray under a foot finds ground, that foot fades
// onto the hit point (turned to the slope only when its rotation weight is above 0); while it does not, that
// foot fades back to its animated pose.
class FootIKSmooth : public engine::Component {
public:
    static void Reflect();

    bool IkActive = true;
    float WeightPositionRight = 1.0f;
    float WeightRotationRight = 0.0f;
    float WeightPositionLeft = 1.0f;
    float WeightRotationLeft = 0.0f;
    float changeRate = 0.2f;
    float multiplierValue = 2.0f;
    float _weightPositionRight = 0.0f;
    float _weightRotationRight = 0.0f;
    float _weightPositionLeft = 0.0f;
    float _weightRotationLeft = 0.0f;
    engine::Ref<engine::Animator> anim;
    engine::Vec3 offsetFoot{0.0f};
    engine::LayerMask RayMask = engine::ALL_LAYERS;
    bool DebugEnable = true;
    engine::Ref<engine::GameObject> FootRight;
    // Only the diagnostics read it; none takes the rig's left foot.
    engine::Ref<engine::GameObject> FootLeft;
    // The last ray's ground point and normal, shared by both feet.
    struct GroundHit {
        engine::Vec3 point{0.0f};
        engine::Vec3 normal{0.0f, 1.0f, 0.0f};
    };
    GroundHit hit;

protected:
    void OnCreate() override;
    void OnIkPass(int layer) override;

private:
    struct Foot {
        engine::IkGoal goal;
        float targetPosition;
        float targetRotation;
        float& position;
        float& rotation;
    };
    void PlaceFoot(engine::Animator& animator, const Foot& foot, float step);
    void DrawDiagnostics();
};

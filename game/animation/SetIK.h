#pragma once

#include "engine/anim/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Animator;
}

// Pulls one hand or foot (and its elbow or knee) towards target objects in the IK pass: a rider's hands to
// the handlebars, a customer's hand to the bike. Weights fade in and out at a fixed rate, so the limb glides
// on and off its target.
class SetIK : public engine::Component {
public:
    static void Reflect();

    std::string aboutIK;
    bool isActiveIK = true;
    engine::IkHint hint = engine::IkHint::LeftKnee;
    engine::IkGoal goal = engine::IkGoal::LeftFoot;
    engine::Ref<engine::GameObject> hintTarget;
    engine::Ref<engine::GameObject> goalTarget;
    float changeRate = 0.2f;
    float posWeight = 0.0f;
    float rotWeight = 0.0f;
    float multiplierValue = 2.0f;
    engine::Ref<engine::Animator> anim;
    float _posWeight = 0.0f;
    float _rotWeight = 0.0f;

    void SetActiveIK(bool _condition);
    void SetHint(engine::IkHint _hint);
    void SetGoal(engine::IkGoal _goal);
    void SetPositionWeight(float _weight);
    void SetRotationWeight(float _weight);
    void SetHintTarget(engine::Ref<engine::GameObject> _target);
    void SetGoalTarget(engine::Ref<engine::GameObject> _target);

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnIkPass(int layer) override;

private:
    void Describe();
};

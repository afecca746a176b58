#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateMachine.h"
#include "engine/anim/HumanBone.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/IkTargets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Plays an animator controller on its object: states per layer moving a humanoid rig of child objects (or,
// for objects that only draw attention, their scale), float parameters, triggers, root motion and the IK
// pass.
//
// Every frame, in the animation phase: triggers and time move the states on; the rig takes the pose of every
// layer (each covering the ones before it by its weight); with root motion the object moves forward as the
// first layer's motion carries it; then, for every layer with the IK pass on, the object's components get
// their IK-pass moment and may set the IK targets below, which a two-bone solver then applies to the pose.
// A disabled animator keeps the pose it had.
class Animator : public Component {
public:
    static constexpr int BASE_LAYER = 0;

    // The controller: by name under assets/animators/, or else the inline one.
    std::string controllerAsset;
    AnimatorController controller;
    bool applyRootMotion = false;

    Animator() = default;
    explicit Animator(AnimatorController inlineController) : controller(std::move(inlineController)) {}

    // The state already playing goes on undisturbed unless a normalised time is given.
    void Play(std::string_view state, int layer = BASE_LAYER,
              std::optional<float> normalizedTime = std::nullopt);
    const std::string& CurrentStateName(int layer = BASE_LAYER) const;
    float NormalizedTime(int layer = BASE_LAYER) const;
    int LayerCount() const;

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    void SetIkPassEnabled(int layer, bool enabled);
    bool IkPassEnabled(int layer) const;

    // IK targets, set from an IK-pass moment (elsewhere they are refused: the next pass starts over). Read in
    // the pass, a goal's position and rotation are its animated placement until they are set. Weights are
    // clamped to 0..1.
    Vec3 GetIkPosition(IkGoal goal) const;
    void SetIkPosition(IkGoal goal, const Vec3& position);
    Quat GetIkRotation(IkGoal goal) const;
    void SetIkRotation(IkGoal goal, const Quat& rotation);
    float GetIkPositionWeight(IkGoal goal) const;
    void SetIkPositionWeight(IkGoal goal, float weight);
    float GetIkRotationWeight(IkGoal goal) const;
    void SetIkRotationWeight(IkGoal goal, float weight);
    Vec3 GetIkHintPosition(IkHint hint) const;
    void SetIkHintPosition(IkHint hint, const Vec3& position);
    float GetIkHintPositionWeight(IkHint hint) const;
    void SetIkHintPositionWeight(IkHint hint, float weight);
    void SetLookAtPosition(const Vec3& position);
    // How far the head (and, by bodyWeight, the chest) turns towards the look-at position.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f);
    float GetLookAtWeight() const;

    // Whether the controller poses a person; only then are there bones and IK passes.
    bool IsHuman() const;
    Transform* GetBoneTransform(HumanBone bone) const;
    // Where root motion moved the object in the last frame, in world space.
    const Vec3& DeltaPosition() const { return deltaPosition_; }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class AnimationSystem;

    struct Runtime {
        AnimatorStateMachine machine;
        HumanoidRig rig;
        bool drivesScale = false;
        Vec3 restScale{1.0f};
    };

    // Loads the controller and binds the rig on first use, which may come before the object is first active.
    Runtime& Ready();
    // One frame of animation (see above); the rig keeps its pose when no one sees it and no IK pass reads it.
    void Animate(double dt, bool posesUnseen);
    void Pose(Runtime& runtime, bool poseRig);
    void RunIkPasses(Runtime& runtime);
    bool AcceptIkWrite(const char* operation, size_t index);
    bool AcceptWeight(float& weight, const char* operation) const;

    std::unique_ptr<Runtime> runtime_;
    IkTargets ik_;
    bool inIkPass_ = false;
    bool warnedIkWrite_ = false;
    Vec3 deltaPosition_{0.0f};
};

} // namespace engine

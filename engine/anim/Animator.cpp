/*
 * Plays a controller on a game object: a state machine picks the motions, their poses are blended
 * onto a humanoid rig or into a scale, and IK passes then bend the result. The machine and rig
 * live in a runtime built on first need, which the setters create and the const getters only read.
 * Each frame Animate advances the machine, poses, applies root motion and runs the IK passes, in
 * that order. IK targets are shared state that other components may write only while a pass is
 * open.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/RefContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// CurrentStateName returns a reference, so the name given when there is no runtime must outlive
// the call.
const std::string NO_STATE;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// The squared length must exceed 1e-12, a length of about 1e-6, because SetIkRotation normalises
// what passes here and a zero quaternion has no direction to keep.
bool Finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           glm::dot(q, q) > 1e-12f;
}

template <class T> bool AcceptValue(const T& value, const GameObject& object, const char* operation) {
    if (Finite(value)) {
        return true;
    }
    Log().warn("{}: {} refused: the value is not finite", object.Path(), operation);
    return false;
}

size_t IndexOf(IkGoal goal) {
    return static_cast<size_t>(goal);
}
size_t IndexOf(IkHint hint) {
    return static_cast<size_t>(hint);
}
} // namespace

// Builds the runtime once and returns the same one afterwards, so a setter called before OnCreate
// still works. A named asset wins over the inline controller. If the asset does not load, the
// controller stays empty and the animator runs with no layers after a warning.
Animator::Runtime& Animator::Ready() {
    if (runtime_) {
        return *runtime_;
    }
    const std::string owner = GetGameObject().Path();
    auto loaded = std::make_shared<AnimatorController>();
    if (!controllerAsset.empty()) {
        const ReadContext ctx(GetWorld(), "animators/" + controllerAsset + ".json");
        if (std::optional<AnimatorController> c = AnimatorController::Load(controllerAsset, ctx)) {
            *loaded = std::move(*c);
        }
    } else {
        *loaded = controller;
        // Validation works on the copy, so the controller field keeps its authored contents.
        loaded->Validate(owner + ": Animator.controller");
    }
    auto runtime = std::make_unique<Runtime>();
    if (loaded->layers.empty()) {
        Log().warn("{}: the animator has no layers to play", owner);
    }
    runtime->drivesScale = loaded->DrivesScale();
    // Taken once, before any pose has touched the scale. Pose multiplies this value rather than
    // the current scale, so pulses do not build up from frame to frame.
    runtime->restScale = GetTransform().LocalScale();
    if (loaded->NeedsHumanoid()) {
        runtime->rig.Bind(GetGameObject());
    } else if (std::any_of(loaded->layers.begin(), loaded->layers.end(),
                           [](const AnimatorLayer& l) { return l.ikPass; })) {
        Log().warn("{}: the IK pass needs a person's motions; without them it does not run", owner);
    }
    // The controller is moved into the machine here, so whatever is read from it must be read
    // above.
    runtime->machine = AnimatorStateMachine(std::move(loaded), owner);
    runtime_ = std::move(runtime);
    return *runtime_;
}

void Animator::OnCreate() {
    // From here on the const getters, which never build the runtime themselves, have something to
    // read.
    Ready();
}

void Animator::OnActivate() {
    GetWorld().System<AnimationSystem>().Add(*this);
}

void Animator::OnDeactivate() {
    GetWorld().System<AnimationSystem>().Remove(*this);
}

// --- states and parameters
// -------------------------------------------------------------------------------------

void Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
    Ready().machine.Play(state, layer, normalizedTime);
}

const std::string& Animator::CurrentStateName(int layer) const {
    return runtime_ ? runtime_->machine.CurrentStateName(layer) : NO_STATE;
}

float Animator::NormalizedTime(int layer) const {
    return runtime_ ? runtime_->machine.NormalizedTime(layer) : 0.0f;
}

int Animator::LayerCount() const {
    return runtime_ ? runtime_->machine.LayerCount() : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    Ready().machine.SetFloat(name, value);
}

float Animator::GetFloat(const std::string& name) const {
    return runtime_ ? runtime_->machine.GetFloat(name) : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
    Ready().machine.SetTrigger(name);
}

void Animator::ResetTrigger(const std::string& name) {
    Ready().machine.ResetTrigger(name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return runtime_ && runtime_->machine.IsTriggerSet(name);
}

void Animator::SetIkPassEnabled(int layer, bool enabled) {
    Ready().machine.SetIkPassEnabled(layer, enabled);
}

bool Animator::IkPassEnabled(int layer) const {
    return runtime_ && runtime_->machine.IkPassEnabled(layer);
}

bool Animator::IsHuman() const {
    return runtime_ && runtime_->rig.IsBound();
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
    // A bone outside the enum's range gives null, as does an animator with no runtime yet.
    return runtime_ && static_cast<size_t>(bone) < HUMAN_BONE_COUNT ? runtime_->rig.Bone(bone) : nullptr;
}

// --- IK targets
// -----------------------------------------------------------------------------------------------

bool Animator::AcceptIkWrite(const char* operation, size_t index) {
    // One bound serves goals and hints alike, so the two enums must stay the same size. The
    // look-at setters have no index and pass 0 to get through.
    if (index >= IK_GOAL_COUNT) {
        Log().warn("{}: {} refused: there is no IK goal or hint {}", GetGameObject().Path(), operation,
                   index);
        return false;
    }
    if (!inIkPass_) {
        // A component that writes every frame from the wrong moment logs once per animator, though
        // each of its writes is refused.
        if (!warnedIkWrite_) {
            warnedIkWrite_ = true;
            Log().warn("{}: {} outside the IK pass is refused; set IK targets in the IK-pass moment",
                       GetGameObject().Path(), operation);
        }
        return false;
    }
    return true;
}

// Clamps the caller's variable in place, so the setter stores the corrected value: 1.5 becomes 1
// and -0.2 becomes 0. Infinities clamp as well. NaN has to be refused first because it would pass
// through the clamp unchanged.
bool Animator::AcceptWeight(float& weight, const char* operation) const {
    if (std::isnan(weight)) {
        Log().warn("{}: {} refused: the weight is not a number", GetGameObject().Path(), operation);
        return false;
    }
    weight = std::clamp(weight, 0.0f, 1.0f);
    return true;
}

// Reading is allowed at any time. Outside a pass the IK getters return what the last pass left
// behind.
Vec3 Animator::GetIkPosition(IkGoal goal) const {
    return IndexOf(goal) < IK_GOAL_COUNT ? ik_.goals[IndexOf(goal)].position : Vec3(0.0f);
}

void Animator::SetIkPosition(IkGoal goal, const Vec3& position) {
    if (AcceptIkWrite("SetIkPosition", IndexOf(goal)) &&
        AcceptValue(position, GetGameObject(), "SetIkPosition")) {
        ik_.goals[IndexOf(goal)].position = position;
    }
}

Quat Animator::GetIkRotation(IkGoal goal) const {
    return IndexOf(goal) < IK_GOAL_COUNT ? ik_.goals[IndexOf(goal)].rotation : QuatIdentity();
}

void Animator::SetIkRotation(IkGoal goal, const Quat& rotation) {
    if (AcceptIkWrite("SetIkRotation", IndexOf(goal)) &&
        AcceptValue(rotation, GetGameObject(), "SetIkRotation")) {
        ik_.goals[IndexOf(goal)].rotation = glm::normalize(rotation);
    }
}

float Animator::GetIkPositionWeight(IkGoal goal) const {
    return IndexOf(goal) < IK_GOAL_COUNT ? ik_.goals[IndexOf(goal)].positionWeight : 0.0f;
}

void Animator::SetIkPositionWeight(IkGoal goal, float weight) {
    if (AcceptIkWrite("SetIkPositionWeight", IndexOf(goal)) && AcceptWeight(weight, "SetIkPositionWeight")) {
        ik_.goals[IndexOf(goal)].positionWeight = weight;
    }
}

float Animator::GetIkRotationWeight(IkGoal goal) const {
    return IndexOf(goal) < IK_GOAL_COUNT ? ik_.goals[IndexOf(goal)].rotationWeight : 0.0f;
}

void Animator::SetIkRotationWeight(IkGoal goal, float weight) {
    if (AcceptIkWrite("SetIkRotationWeight", IndexOf(goal)) && AcceptWeight(weight, "SetIkRotationWeight")) {
        ik_.goals[IndexOf(goal)].rotationWeight = weight;
    }
}

Vec3 Animator::GetIkHintPosition(IkHint hint) const {
    return IndexOf(hint) < IK_GOAL_COUNT ? ik_.hints[IndexOf(hint)].position : Vec3(0.0f);
}

void Animator::SetIkHintPosition(IkHint hint, const Vec3& position) {
    if (AcceptIkWrite("SetIkHintPosition", IndexOf(hint)) &&
        AcceptValue(position, GetGameObject(), "SetIkHintPosition")) {
        ik_.hints[IndexOf(hint)].position = position;
    }
}

float Animator::GetIkHintPositionWeight(IkHint hint) const {
    return IndexOf(hint) < IK_GOAL_COUNT ? ik_.hints[IndexOf(hint)].weight : 0.0f;
}

void Animator::SetIkHintPositionWeight(IkHint hint, float weight) {
    if (AcceptIkWrite("SetIkHintPositionWeight", IndexOf(hint)) &&
        AcceptWeight(weight, "SetIkHintPositionWeight")) {
        ik_.hints[IndexOf(hint)].weight = weight;
    }
}

void Animator::SetLookAtPosition(const Vec3& position) {
    if (AcceptIkWrite("SetLookAtPosition", 0) &&
        AcceptValue(position, GetGameObject(), "SetLookAtPosition")) {
        ik_.lookAt.position = position;
    }
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight) {
    // All three weights are checked before any is stored, so one bad value leaves the whole
    // look-at setting as it was.
    if (AcceptIkWrite("SetLookAtWeight", 0) && AcceptWeight(weight, "SetLookAtWeight") &&
        AcceptWeight(bodyWeight, "SetLookAtWeight") && AcceptWeight(headWeight, "SetLookAtWeight")) {
        ik_.lookAt.weight = weight;
        ik_.lookAt.bodyWeight = bodyWeight;
        ik_.lookAt.headWeight = headWeight;
    }
}

float Animator::GetLookAtWeight() const {
    return ik_.lookAt.weight;
}

// --- the frame
// ------------------------------------------------------------------------------------------------

void Animator::Animate(double dt, bool posesUnseen) {
    // The order matters: the pose must reflect the state just advanced to, and the IK passes come
    // last so that they bend this frame's pose with the object already moved by root motion.
    Runtime& r = Ready();
    r.machine.Advance(dt);
    Pose(r, !posesUnseen);
    deltaPosition_ = Vec3(0.0f);
    if (applyRootMotion) {
        Vec3 forward = GetTransform().Forward();
        forward.y = 0.0f;
        // Root motion stays on the ground plane. An object facing straight up or down has no
        // heading left once y is dropped, so it does not move and the delta stays zero. Otherwise
        // a root speed of 1.5 over 0.02 s moves it 0.03 units.
        if (glm::dot(forward, forward) > 1e-12f) {
            deltaPosition_ = glm::normalize(forward) * (r.machine.RootSpeed() * static_cast<float>(dt));
            GetTransform().Translate(deltaPosition_);
        }
    }
    // The IK pass only bends the pose: unseen, there is nothing to bend.
    if (!posesUnseen) {
        RunIkPasses(r);
    }
}

// Layer 0 is taken whole, whatever its weight, and each later layer is blended over the result so
// far by its own weight. A layer with no motion contributes a default pose. Without a rig to pose
// the blend is still worked out when the controller drives the scale.
void Animator::Pose(Runtime& r, bool poseRig) {
    const bool rig = poseRig && r.rig.IsBound();
    if (!rig && !r.drivesScale) {
        return;
    }
    HumanoidPose pose;
    for (int layer = 0; layer < r.machine.LayerCount(); ++layer) {
        const AnimatorStateMachine::LayerPose shown = r.machine.CurrentPose(layer);
        HumanoidPose layerPose;
        if (shown.motion) {
            shown.motion->pose(shown.phase, layerPose);
        }
        pose = layer == 0 ? layerPose : HumanoidPose::Blend(pose, layerPose, shown.weight);
    }
    if (rig) {
        r.rig.ApplyPose(pose);
    }
    if (r.drivesScale) {
        // With a rest scale of 2 and a pose scale of 1.1 this sets 2.2, however many frames the
        // pose lasts. Scale set from elsewhere is overwritten while the controller drives it.
        GetTransform().SetLocalScale(r.restScale * pose.scale);
    }
}

// Runs one pass per layer that has IK enabled: reset the targets, let the object's components
// write them, then bend the rig. A later layer therefore works on a rig already bent by the
// earlier ones.
void Animator::RunIkPasses(Runtime& r) {
    if (!r.rig.IsBound()) {
        return;
    }
    std::vector<Ref<Component>> receivers;
    for (int layer = 0; layer < r.machine.LayerCount(); ++layer) {
        if (!r.machine.IkPassEnabled(layer)) {
            continue;
        }
        // Gathered once, at the first layer that needs them, and held as refs because a callback
        // may destroy a component. One added during a pass is not called until the next frame.
        if (receivers.empty()) {
            for (const auto& c : GetGameObject().Components()) {
                receivers.emplace_back(c.get());
            }
        }
        ik_.Reset(r.rig);
        inIkPass_ = true;
        for (const Ref<Component>& ref : receivers) {
            if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) {
                SceneDispatch::IkPass(*c, layer);
            }
        }
        // Closed before the early return below, so a pass that is cut short does not leave the IK
        // setters open.
        inIkPass_ = false;
        // A receiver may have switched the animator off; it then keeps the pose it had.
        if (!IsActiveAndEnabled()) {
            return;
        }
        ik_.Apply(r.rig, GetTransform());
    }
}

} // namespace engine

#include "engine/anim/HumanoidRig.h"

#include "engine/core/World.h"

#include <string>

namespace engine {

namespace {

// Rest offsets from the parent bone (the hips from the object's origin), in metres.
constexpr std::array<Vec3, HUMAN_BONE_COUNT> REST_OFFSETS = {{
    {0.0f, 0.95f, 0.0f},   // Hips
    {0.0f, 0.25f, 0.0f},   // Spine: the chest
    {0.0f, 0.45f, 0.0f},   // Head
    {-0.1f, -0.05f, 0.0f}, // LeftUpperLeg: the hip joint
    {0.0f, -0.42f, 0.0f},  // LeftLowerLeg: the knee
    {0.0f, -0.4f, 0.0f},   // LeftFoot: the ankle
    {0.1f, -0.05f, 0.0f},  // RightUpperLeg
    {0.0f, -0.42f, 0.0f},  // RightLowerLeg
    {0.0f, -0.4f, 0.0f},   // RightFoot
    {-0.2f, 0.2f, 0.0f},   // LeftUpperArm: the shoulder
    {0.0f, -0.28f, 0.0f},  // LeftLowerArm: the elbow
    {0.0f, -0.26f, 0.0f},  // LeftHand: the wrist
    {0.2f, 0.2f, 0.0f},    // RightUpperArm
    {0.0f, -0.28f, 0.0f},  // RightLowerArm
    {0.0f, -0.26f, 0.0f},  // RightHand
}};

GameObject* FindDescendant(GameObject& root, std::string_view name) {
    for (Transform* child : root.GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        if (object.Name() == name && !object.IsDoomed()) {
            return &object;
        }
        if (GameObject* found = FindDescendant(object, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void HumanoidRig::Bind(GameObject& root) {
    // In enum order every parent comes before its children.
    for (size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        GameObject* object = FindDescendant(root, HumanBoneName(bone));
        if (!object) {
            Transform* parent = bone == HumanBone::Hips ? &root.GetTransform() : Bone(ParentBone(bone));
            object = &root.GetWorld().CreateObject(std::string(HumanBoneName(bone)), parent);
            object->GetTransform().SetLocalPosition(REST_OFFSETS[i]);
        }
        bones_[i] =
            Slot{object, object->GetTransform().LocalPosition(), object->GetTransform().LocalRotation()};
    }
    bound_ = true;
}

Transform* HumanoidRig::Bone(HumanBone bone) const {
    GameObject* object = bones_[static_cast<size_t>(bone)].object.Get();
    return object ? &object->GetTransform() : nullptr;
}

bool HumanoidRig::HasLimb(const Limb& limb) const {
    return Bone(limb.upper) && Bone(limb.middle) && Bone(limb.end);
}

void HumanoidRig::ApplyPose(const HumanoidPose& pose) {
    for (size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        GameObject* object = bones_[i].object.Get();
        if (!object) {
            continue;
        }
        Transform& t = object->GetTransform();
        t.SetLocalRotation(bones_[i].restRotation * pose.rotations[i]);
        if (static_cast<HumanBone>(i) == HumanBone::Hips) {
            t.SetLocalPosition(bones_[i].restPosition + pose.hipsOffset);
        }
    }
}

} // namespace engine

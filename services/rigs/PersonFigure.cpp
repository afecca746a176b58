#include "services/rigs/PersonFigure.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <array>

using engine::HumanBone;
using engine::MeshShape;
using engine::Vec3;

namespace {

enum class Part { Skin, Shirt, Trousers, Shoes };

struct BodyPiece {
    HumanBone bone;
    MeshShape shape;
    // In the bone's space; limbs hang down from their joints.
    Vec3 center;
    Vec3 size;
    Part part;
};

// Sized for the rig's rest pose of a person about 1.75 m tall (HumanoidRig). A capsule mesh is twice as tall
// as its size says.
constexpr std::array<BodyPiece, 15> PIECES = {{
    {HumanBone::Hips, MeshShape::Box, {0.0f, 0.02f, 0.0f}, {0.34f, 0.2f, 0.2f}, Part::Trousers},
    {HumanBone::Spine, MeshShape::Box, {0.0f, 0.08f, 0.0f}, {0.4f, 0.46f, 0.22f}, Part::Shirt},
    {HumanBone::Head, MeshShape::Sphere, {0.0f, -0.01f, 0.01f}, {0.22f, 0.25f, 0.22f}, Part::Skin},
    {HumanBone::LeftUpperLeg,
     MeshShape::Capsule,
     {0.0f, -0.21f, 0.0f},
     {0.15f, 0.23f, 0.15f},
     Part::Trousers},
    {HumanBone::LeftLowerLeg, MeshShape::Capsule, {0.0f, -0.2f, 0.0f}, {0.12f, 0.22f, 0.12f}, Part::Trousers},
    {HumanBone::LeftFoot, MeshShape::Box, {0.0f, -0.04f, 0.06f}, {0.1f, 0.08f, 0.25f}, Part::Shoes},
    {HumanBone::RightUpperLeg,
     MeshShape::Capsule,
     {0.0f, -0.21f, 0.0f},
     {0.15f, 0.23f, 0.15f},
     Part::Trousers},
    {HumanBone::RightLowerLeg,
     MeshShape::Capsule,
     {0.0f, -0.2f, 0.0f},
     {0.12f, 0.22f, 0.12f},
     Part::Trousers},
    {HumanBone::RightFoot, MeshShape::Box, {0.0f, -0.04f, 0.06f}, {0.1f, 0.08f, 0.25f}, Part::Shoes},
    {HumanBone::LeftUpperArm, MeshShape::Capsule, {0.0f, -0.14f, 0.0f}, {0.1f, 0.15f, 0.1f}, Part::Shirt},
    {HumanBone::LeftLowerArm, MeshShape::Capsule, {0.0f, -0.13f, 0.0f}, {0.09f, 0.14f, 0.09f}, Part::Skin},
    {HumanBone::LeftHand, MeshShape::Sphere, {0.0f, -0.05f, 0.0f}, {0.09f, 0.1f, 0.09f}, Part::Skin},
    {HumanBone::RightUpperArm, MeshShape::Capsule, {0.0f, -0.14f, 0.0f}, {0.1f, 0.15f, 0.1f}, Part::Shirt},
    {HumanBone::RightLowerArm, MeshShape::Capsule, {0.0f, -0.13f, 0.0f}, {0.09f, 0.14f, 0.09f}, Part::Skin},
    {HumanBone::RightHand, MeshShape::Sphere, {0.0f, -0.05f, 0.0f}, {0.09f, 0.1f, 0.09f}, Part::Skin},
}};

} // namespace

void PersonFigure::Reflect() {
    engine::Reflection::Instance()
        .Register<PersonFigure>("PersonFigure")
        .Field("skinColor", &PersonFigure::skinColor)
        .Field("shirtColor", &PersonFigure::shirtColor)
        .Field("trousersColor", &PersonFigure::trousersColor)
        .Field("shoesColor", &PersonFigure::shoesColor);
}

void PersonFigure::OnFirstFrame() {
    const auto* animator = GetGameObject().GetComponent<engine::Animator>();
    if (!animator || !animator->IsHuman()) {
        engine::Log().warn(
            "{}: PersonFigure needs an Animator posing a person on its object; nothing is shown",
            GetGameObject().Path());
        return;
    }
    const std::array<engine::Color, 4> colors = {skinColor, shirtColor, trousersColor, shoesColor};
    for (const BodyPiece& piece : PIECES) {
        engine::Transform* bone = animator->GetBoneTransform(piece.bone);
        if (!bone || bone->GetGameObject().GetComponent<engine::MeshRenderer>()) {
            continue;
        }
        auto* mesh = bone->GetGameObject().AddComponent<engine::MeshRenderer>();
        mesh->shape = piece.shape;
        mesh->center = piece.center;
        mesh->size = piece.size;
        mesh->material.color = colors[static_cast<size_t>(piece.part)];
    }
}

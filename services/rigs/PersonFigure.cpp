/*
 * Builds a person out of simple meshes hung on the animator's bones and colours them by the
 * figure's settings. OnFirstFrame walks the list from Pieces, finds or creates a mesh for each
 * entry and stores it in pieces_ at the same index. Dress then goes through both lists side by
 * side and gives each mesh the colour of its Part, with alpha 0 for what is not worn. Changing
 * clothes or putting on the disguise therefore never creates or removes objects; it only recolours
 * the meshes.
 */
#include "services/rigs/PersonFigure.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <vector>

using engine::Color;
using engine::HumanBone;
using engine::MeshShape;
using engine::Vec3;

namespace {

// What a piece counts as when Dress chooses its colour. Pieces that share a value change together,
// such as the collar with the shirt, while hair is split up because a cap or a style hides only
// some of it.
enum class Part {
    Skin,
    Forearm,
    Eyes,
    Brows,
    Lips,
    HairTop,
    HairBack,
    HairLong,
    HairBun,
    HairCrest,
    Glasses,
    Shirt,
    Trousers,
    Shoes,
    Soles,
    CapCrown,
    CapBrim,
    Hood,
    Badge,
    CapBadge,
};

// One mesh of the figure, placed relative to its bone so that it follows the animation. A bone can
// carry one unnamed piece at most: a second would find the first one's mesh in OnFirstFrame and
// share it.
struct BodyPiece {
    HumanBone bone;
    // A child object of the bone carrying the piece, or none for the bone's own mesh.
    const char* name;
    MeshShape shape;
    // In the bone's space; limbs hang down from their joints, the face looks along +Z.
    Vec3 center;
    Vec3 size;
    // Decides colour and visibility only; shape and place come from the fields above.
    Part part;
    float gloss = 0.1f;
};

// Sized for the rig's rest pose of a person about 1.75 m tall (HumanoidRig). A capsule mesh is twice as tall
// as its size says.
// Each piece on a left limb is worn on the right one too.
const std::array<BodyPiece, 28> PIECES = {{
    {HumanBone::Hips, nullptr, MeshShape::Box, {0.0f, 0.02f, 0.0f}, {0.34f, 0.2f, 0.2f}, Part::Trousers},
    {HumanBone::Spine, nullptr, MeshShape::Box, {0.0f, 0.08f, 0.0f}, {0.4f, 0.46f, 0.22f}, Part::Shirt},
    {HumanBone::Spine,
     "Badge",
     MeshShape::Box,
     {0.1f, 0.2f, 0.115f},
     {0.06f, 0.07f, 0.01f},
     Part::Badge,
     0.9f},
    {HumanBone::Head,
     nullptr,
     MeshShape::Sphere,
     {0.0f, -0.01f, 0.01f},
     {0.22f, 0.25f, 0.22f},
     Part::Skin,
     0.2f},
    {HumanBone::Head,
     "Nose",
     MeshShape::Sphere,
     {0.0f, -0.015f, 0.118f},
     {0.035f, 0.045f, 0.04f},
     Part::Skin},
    {HumanBone::Head,
     "EyeLeft",
     MeshShape::Sphere,
     {-0.042f, 0.018f, 0.104f},
     {0.032f, 0.034f, 0.02f},
     Part::Eyes,
     0.9f},
    {HumanBone::Head,
     "EyeRight",
     MeshShape::Sphere,
     {0.042f, 0.018f, 0.104f},
     {0.032f, 0.034f, 0.02f},
     Part::Eyes,
     0.9f},
    {HumanBone::Head,
     "BrowLeft",
     MeshShape::Box,
     {-0.042f, 0.048f, 0.106f},
     {0.045f, 0.012f, 0.012f},
     Part::Brows},
    {HumanBone::Head,
     "BrowRight",
     MeshShape::Box,
     {0.042f, 0.048f, 0.106f},
     {0.045f, 0.012f, 0.012f},
     Part::Brows},
    {HumanBone::Head,
     "Mouth",
     MeshShape::Box,
     {0.0f, -0.062f, 0.098f},
     {0.05f, 0.014f, 0.012f},
     Part::Lips,
     0.3f},
    {HumanBone::Head,
     "HairTop",
     MeshShape::Sphere,
     {0.0f, 0.055f, 0.0f},
     {0.236f, 0.16f, 0.236f},
     Part::HairTop},
    {HumanBone::Head,
     "HairBack",
     MeshShape::Sphere,
     {0.0f, 0.0f, -0.03f},
     {0.232f, 0.23f, 0.2f},
     Part::HairBack},
    {HumanBone::Head,
     "HairLong",
     MeshShape::Box,
     {0.0f, -0.1f, -0.075f},
     {0.21f, 0.26f, 0.08f},
     Part::HairLong},
    {HumanBone::Head,
     "HairBun",
     MeshShape::Sphere,
     {0.0f, 0.1f, -0.11f},
     {0.09f, 0.09f, 0.09f},
     Part::HairBun},
    {HumanBone::Head,
     "HairCrest",
     MeshShape::Box,
     {0.0f, 0.125f, -0.01f},
     {0.05f, 0.09f, 0.24f},
     Part::HairCrest},
    {HumanBone::Head,
     "Glasses",
     MeshShape::Box,
     {0.0f, 0.02f, 0.112f},
     {0.2f, 0.045f, 0.02f},
     Part::Glasses,
     0.9f},
    {HumanBone::Head,
     "CapCrown",
     MeshShape::Cylinder,
     {0.0f, 0.075f, 0.0f},
     {0.24f, 0.07f, 0.24f},
     Part::CapCrown,
     0.2f},
    {HumanBone::Head,
     "CapBrim",
     MeshShape::Box,
     {0.0f, 0.055f, 0.14f},
     {0.2f, 0.015f, 0.09f},
     Part::CapBrim,
     0.2f},
    {HumanBone::Head,
     "CapBadge",
     MeshShape::Box,
     {0.0f, 0.08f, 0.121f},
     {0.04f, 0.035f, 0.01f},
     Part::CapBadge,
     0.9f},
    // Open at the front, so the face still shows.
    {HumanBone::Head, "Hood", MeshShape::Sphere, {0.0f, 0.015f, -0.045f}, {0.27f, 0.3f, 0.27f}, Part::Hood},
    {HumanBone::LeftUpperLeg,
     nullptr,
     MeshShape::Capsule,
     {0.0f, -0.21f, 0.0f},
     {0.15f, 0.23f, 0.15f},
     Part::Trousers},
    {HumanBone::LeftLowerLeg,
     nullptr,
     MeshShape::Capsule,
     {0.0f, -0.2f, 0.0f},
     {0.12f, 0.22f, 0.12f},
     Part::Trousers},
    {HumanBone::LeftFoot,
     nullptr,
     MeshShape::Box,
     {0.0f, -0.035f, 0.06f},
     {0.1f, 0.07f, 0.25f},
     Part::Shoes,
     0.4f},
    {HumanBone::LeftFoot,
     "Sole",
     MeshShape::Box,
     {0.0f, -0.072f, 0.06f},
     {0.106f, 0.022f, 0.26f},
     Part::Soles},
    {HumanBone::LeftUpperArm,
     nullptr,
     MeshShape::Capsule,
     {0.0f, -0.14f, 0.0f},
     {0.1f, 0.15f, 0.1f},
     Part::Shirt},
    {HumanBone::LeftLowerArm,
     nullptr,
     MeshShape::Capsule,
     {0.0f, -0.13f, 0.0f},
     {0.09f, 0.14f, 0.09f},
     Part::Forearm},
    {HumanBone::LeftHand, nullptr, MeshShape::Sphere, {0.0f, -0.05f, 0.0f}, {0.09f, 0.1f, 0.09f}, Part::Skin},
    {HumanBone::Spine, "Collar", MeshShape::Box, {0.0f, 0.3f, 0.0f}, {0.2f, 0.04f, 0.16f}, Part::Shirt},
}};

// Selects the pieces to be doubled. Eyes and brows sit on the head bone, so their left and right
// versions are separate entries in PIECES.
bool OnLeftLimb(HumanBone bone) {
    switch (bone) {
    case HumanBone::LeftUpperLeg:
    case HumanBone::LeftLowerLeg:
    case HumanBone::LeftFoot:
    case HumanBone::LeftUpperArm:
    case HumanBone::LeftLowerArm:
    case HumanBone::LeftHand:
        return true;
    default:
        return false;
    }
}

// Every piece the figure wears, the left limbs' pieces again on the right (the rig numbers each right bone
// three after its left twin).
const std::vector<BodyPiece>& Pieces() {
    // Built once, on first use, and shared by all figures. Its order must stay fixed, because
    // pieces_ is matched to it by index. The 28 entries include 7 on left limbs, which makes 35
    // pieces.
    static const std::vector<BodyPiece> all = [] {
        std::vector<BodyPiece> pieces;
        for (const BodyPiece& piece : PIECES) {
            pieces.push_back(piece);
            if (OnLeftLimb(piece.bone)) {
                // Only the bone changes. The centre can be copied as it is because the pieces on
                // left limbs all have x = 0; one set off to the side would need its x negated.
                BodyPiece twin = piece;
                twin.bone = static_cast<HumanBone>(static_cast<int>(piece.bone) + 3);
                pieces.push_back(twin);
            }
        }
        return pieces;
    }();
    return all;
}

// A thief's outfit.
constexpr Color HOODIE{0.035f, 0.035f, 0.04f, 1.0f};
constexpr Color DARK_TROUSERS{0.02f, 0.02f, 0.025f, 1.0f};
constexpr Color LIPS{0.45f, 0.16f, 0.14f, 1.0f};
// Marks a piece as not worn: Dress tests alpha alone, so the black does not matter.
constexpr Color NONE{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace

void PersonFigure::Reflect() {
    auto& r = engine::Reflection::Instance();
    r.Enum<HairStyle>("HairStyle", {{HairStyle::Bald, "Bald"},
                                    {HairStyle::Short, "Short"},
                                    {HairStyle::Long, "Long"},
                                    {HairStyle::Bun, "Bun"},
                                    {HairStyle::Mohawk, "Mohawk"}});
    r.Enum<Headwear>("Headwear",
                     {{Headwear::None, "None"}, {Headwear::Cap, "Cap"}, {Headwear::Hood, "Hood"}});
    r.Register<PersonFigure>("PersonFigure")
        .Field("skinColor", &PersonFigure::skinColor)
        .Field("hairColor", &PersonFigure::hairColor)
        .Field("eyeColor", &PersonFigure::eyeColor)
        .Field("hairStyle", &PersonFigure::hairStyle)
        .Field("shirtColor", &PersonFigure::shirtColor)
        .Field("longSleeves", &PersonFigure::longSleeves)
        .Field("trousersColor", &PersonFigure::trousersColor)
        .Field("shoesColor", &PersonFigure::shoesColor)
        .Field("solesColor", &PersonFigure::solesColor)
        .Field("headwear", &PersonFigure::headwear)
        .Field("headwearColor", &PersonFigure::headwearColor)
        .Field("badgeColor", &PersonFigure::badgeColor)
        .Field("glassesColor", &PersonFigure::glassesColor);
}

void PersonFigure::OnFirstFrame() {
    const auto* animator = GetGameObject().GetComponent<engine::Animator>();
    // Returning here leaves pieces_ empty, so a later SetDisguised runs Dress over nothing.
    if (!animator || !animator->IsHuman()) {
        engine::Log().warn(
            "{}: PersonFigure needs an Animator posing a person on its object; nothing is shown",
            GetGameObject().Path());
        return;
    }
    pieces_.clear();
    for (const BodyPiece& piece : Pieces()) {
        engine::Transform* bone = animator->GetBoneTransform(piece.bone);
        if (!bone) {
            // An empty entry holds the place of a missing bone. Without it, the following meshes
            // would slide down one index and take the colours of the wrong parts.
            pieces_.emplace_back();
            continue;
        }
        engine::Transform* holder = bone;
        if (piece.name) {
            // A child that already has this name is reused, so a piece prepared in the template is
            // not doubled.
            holder = bone->Find(piece.name);
            if (!holder) {
                holder = &GetWorld().CreateObject(piece.name, bone).GetTransform();
            }
        }
        auto* mesh = holder->GetGameObject().GetComponent<engine::MeshRenderer>();
        // A mesh already there keeps its own shape, size and gloss; only its colour is taken over
        // by Dress.
        if (!mesh) {
            mesh = holder->GetGameObject().AddComponent<engine::MeshRenderer>();
            mesh->shape = piece.shape;
            mesh->center = piece.center;
            mesh->size = piece.size;
            mesh->material.gloss = piece.gloss;
            // Faces and badges are too small to throw a shadow worth its cost.
            mesh->castShadows = piece.size.x > 0.05f && piece.size.y > 0.05f;
        }
        pieces_.emplace_back(mesh);
    }
    // Comes last because Dress needs the filled list. It also applies a disguise that was set
    // before the first frame.
    Dress();
}

void PersonFigure::SetDisguised(bool disguised) {
    // Asking for the state already in force skips the recolouring of every piece.
    if (disguised_ == disguised) {
        return;
    }
    disguised_ = disguised;
    Dress();
}

void PersonFigure::Dress() {
    // The disguise overrides the chosen headwear with a hood, which also makes cap false below, so
    // the cap and its badge disappear without a test of their own. The figure's own settings are
    // not changed, so they come back when the disguise ends.
    const Headwear worn = disguised_ ? Headwear::Hood : headwear;
    const Color shirt = disguised_ ? HOODIE : shirtColor;
    // A hood hides all hair, whatever the style; the brows are not hair in this sense and stay.
    const bool hair = worn != Headwear::Hood && hairStyle != HairStyle::Bald;
    // A mohawk's sides and back are shaved: only the crest shows.
    const bool mohawk = hairStyle == HairStyle::Mohawk;
    const bool cap = worn == Headwear::Cap;
    // A badge colour with alpha 0 means the person has no badge. This covers the one on the chest
    // and the one on the cap.
    const bool badge = !disguised_ && badgeColor.a > 0.0f;
    const auto colorOf = [&](Part part) -> Color {
        switch (part) {
        case Part::Skin:
            return skinColor;
        case Part::Forearm:
            // Reads as (disguised or long sleeves) ? shirt : skin, so the hoodie covers the
            // forearms even of someone in short sleeves.
            return disguised_ || longSleeves ? shirt : skinColor;
        case Part::Eyes:
            return eyeColor;
        case Part::Brows:
            // A bald person has no hair colour to show, so the brows are the skin darkened to 60
            // percent: a red of 0.8 becomes 0.48.
            return hairStyle == HairStyle::Bald
                       ? Color{skinColor.r * 0.6f, skinColor.g * 0.6f, skinColor.b * 0.6f, 1.0f}
                       : hairColor;
        case Part::Lips:
            return LIPS;
        case Part::HairTop:
            // The cap's crown takes the place of the top hair, while the back hair in the next
            // case stays visible below it. With a cap on, Short shows only the back, Long shows
            // the back and the long piece, and a mohawk shows nothing.
            return hair && !cap && !mohawk ? hairColor : NONE;
        case Part::HairBack:
            return hair && !mohawk ? hairColor : NONE;
        case Part::HairLong:
            return hair && hairStyle == HairStyle::Long ? hairColor : NONE;
        case Part::HairBun:
            // The bun is worn in addition to the top and back hair, not in place of them.
            return hair && !cap && hairStyle == HairStyle::Bun ? hairColor : NONE;
        case Part::HairCrest:
            return hair && !cap && mohawk ? hairColor : NONE;
        case Part::Glasses:
            return glassesColor.a > 0.0f ? glassesColor : NONE;
        case Part::Shirt:
            return shirt;
        case Part::Trousers:
            return disguised_ ? DARK_TROUSERS : trousersColor;
        case Part::Shoes:
            return shoesColor;
        case Part::Soles:
            return solesColor;
        case Part::CapCrown:
        case Part::CapBrim:
            return cap ? headwearColor : NONE;
        case Part::Hood:
            // The hood has two uses: as chosen headwear it has the headwear colour, as part of the
            // disguise it matches the hoodie.
            return worn == Headwear::Hood ? (disguised_ ? HOODIE : headwearColor) : NONE;
        case Part::Badge:
            return badge ? badgeColor : NONE;
        case Part::CapBadge:
            // Needs the cap as well as the badge, as it would otherwise float in front of the
            // forehead.
            return badge && cap ? badgeColor : NONE;
        }
        return NONE;
    };
    const std::vector<BodyPiece>& all = Pieces();
    // Both lengths are checked because pieces_ is empty until OnFirstFrame has found a human
    // animator.
    for (size_t i = 0; i < pieces_.size() && i < all.size(); ++i) {
        if (engine::MeshRenderer* mesh = pieces_[i].Get()) {
            Color color = colorOf(all[i].part);
            // A piece is either fully shown or not at all: an alpha of 0.4 becomes 1, and only 0
            // or less hides it. The same holds for colours passed on unchecked, so a skin colour
            // with alpha 0 hides the skin.
            color.a = color.a > 0.0f ? 1.0f : 0.0f;
            mesh->material.color = color;
        }
    }
}

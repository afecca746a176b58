#include "game/floor/WardrobeLook.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "services/rigs/PersonFigure.h"
#include "tests/game/floor/FloorTestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::HumanBone;

// The player's figure as the dealership scene dresses it: a person with the shipped wardrobe looks on a
// child, and the choices stored by the front end's wardrobe.
class WardrobeLookTest : public FloorTestWorld {
protected:
    void Choose(int hair, int cloth, int eyes) {
        auto& store = GetWorld().System<engine::Preferences>().Store();
        store.SetInt("Hair", hair);
        store.SetInt("Cloth", cloth);
        store.SetInt("Eyes", eyes);
    }
    PersonFigure& Player() {
        player = &Build(R"({"name": "Player", "components": [
            {"type": "Animator", "controllerAsset": "Person"}, {"type": "PersonFigure"}],
            "children": [{"name": "Wardrobe", "template": "WardrobeLooks"}]})");
        StepFrames(2);
        return *player->GetComponent<PersonFigure>();
    }
    const engine::Material& Piece(HumanBone bone, const char* name) const {
        engine::Transform* holder = player->GetComponent<engine::Animator>()->GetBoneTransform(bone);
        if (name) {
            holder = holder->Find(name);
        }
        EXPECT_NE(holder, nullptr) << name;
        return holder->GetGameObject().GetComponent<engine::MeshRenderer>()->material;
    }

    engine::GameObject* player = nullptr;
};

TEST_F(WardrobeLookTest, TheStoredHairClothAndEyesDressThePlayersFigure) {
    // The mohawk, the hoodie and the shades.
    Choose(2, 1, 3);
    PersonFigure& figure = Player();
    EXPECT_EQ(figure.hairStyle, HairStyle::Mohawk);
    EXPECT_TRUE(Piece(HumanBone::Head, "HairCrest").IsVisible());
    EXPECT_FALSE(Piece(HumanBone::Head, "HairTop").IsVisible());
    const engine::Color hoodie{0.75f, 0.12f, 0.12f, 1.0f};
    EXPECT_EQ(Piece(HumanBone::Spine, nullptr).color, hoodie);
    EXPECT_EQ(Piece(HumanBone::LeftLowerArm, nullptr).color, hoodie) << "long sleeves";
    EXPECT_TRUE(Piece(HumanBone::Head, "Glasses").IsVisible());
}

TEST_F(WardrobeLookTest, WithNothingStoredTheFirstItemsAreWorn) {
    PersonFigure& figure = Player();
    EXPECT_EQ(figure.hairStyle, HairStyle::Short);
    EXPECT_EQ(figure.headwear, Headwear::None);
    EXPECT_EQ(Piece(HumanBone::Spine, nullptr).color, (engine::Color{0.16f, 0.42f, 0.72f, 1.0f}));
    EXPECT_EQ(Piece(HumanBone::LeftLowerArm, nullptr).color, figure.skinColor) << "a tee's short sleeves";
    EXPECT_FALSE(Piece(HumanBone::Head, "Glasses").IsVisible());
}

// A stored choice that names no item (a store from another version, or edited) leaves that part as the figure
// has it, says so in the log, and the other choices still apply.
TEST_F(WardrobeLookTest, AChoiceOutsideTheListLeavesThatPartAsItIs) {
    Choose(9, -1, 1);
    engine::LogCapture log;
    PersonFigure& figure = Player();
    const PersonFigure plain;
    EXPECT_EQ(figure.hairStyle, plain.hairStyle);
    EXPECT_EQ(figure.hairColor, plain.hairColor);
    EXPECT_EQ(figure.shirtColor, plain.shirtColor);
    EXPECT_EQ(figure.eyeColor, (engine::Color{0.15f, 0.45f, 0.95f, 1.0f}));
    EXPECT_TRUE(log.Contains("stored Hair choice 9"));
    EXPECT_TRUE(log.Contains("stored Cloth choice -1"));
}

} // namespace

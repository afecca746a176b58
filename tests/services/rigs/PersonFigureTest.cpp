/*
 * Spawns a person, sets hair, headwear and colours, and checks which meshes on the bones are
 * visible and in what colour. A piece that is not worn still has its mesh, so the tests read the
 * material's visibility and do not look for missing objects. Looks set through fields are checked
 * after stepped frames, those set by SetDisguised at once. The helpers work on whichever figure
 * the fixture's person pointer holds.
 */
#include "services/rigs/PersonFigure.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "tests/services/rigs/RigTestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::GameObject;
using engine::HumanBone;

namespace {

class PersonFigureTest : public RigTestWorld {
protected:
    PersonFigure& Person(HairStyle hair, Headwear headwear = Headwear::None) {
        person = &Spawn("TPS_Player", {0.0f, 0.0f, 0.0f});
        auto* figure = person->GetComponent<PersonFigure>();
        figure->hairStyle = hair;
        figure->headwear = headwear;
        // The look is set after spawning, so the figure needs frames to dress by it before a test
        // looks.
        StepFrames(2);
        return *figure;
    }
    engine::Transform& Bone(HumanBone bone) const {
        return *person->GetComponent<engine::Animator>()->GetBoneTransform(bone);
    }
    // The piece's mesh, which a figure always has whether its look shows it or not.
    const engine::MeshRenderer& Piece(HumanBone bone, const char* name) const {
        // Without a name the mesh is the bone's own, as for the spine and lower arm; with one it
        // is on a child of the bone.
        engine::Transform* holder = name ? Bone(bone).Find(name) : &Bone(bone);
        EXPECT_NE(holder, nullptr) << name;
        return *holder->GetGameObject().GetComponent<engine::MeshRenderer>();
    }
    bool Shown(const char* headPiece) const { return Piece(HumanBone::Head, headPiece).material.IsVisible(); }
    // Names come out in the fixed order of the list below, so an expected list must keep that
    // order to compare equal.
    std::vector<std::string> HairShown() const {
        std::vector<std::string> shown;
        for (const char* name : {"HairTop", "HairBack", "HairLong", "HairBun", "HairCrest"}) {
            if (Shown(name)) {
                shown.push_back(name);
            }
        }
        return shown;
    }
    int Meshes() {
        return static_cast<int>(person->GetComponentsInChildren<engine::MeshRenderer>(true).size());
    }

    GameObject* person = nullptr;
};

TEST_F(PersonFigureTest, EveryStyleShowsItsHairAndAFaceUnderACapTheTopIsCovered) {
    using Hair = std::vector<std::string>;
    // A cap leaves only the back hair and a hood leaves none. A bun under a cap thus goes from
    // three pieces to HairBack, while a mohawk, which has no back piece, goes to nothing.
    const struct {
        HairStyle hair;
        Headwear headwear;
        Hair shown;
    } cases[] = {
        {HairStyle::Bald, Headwear::None, {}},
        {HairStyle::Short, Headwear::None, {"HairTop", "HairBack"}},
        {HairStyle::Long, Headwear::None, {"HairTop", "HairBack", "HairLong"}},
        {HairStyle::Bun, Headwear::None, {"HairTop", "HairBack", "HairBun"}},
        {HairStyle::Bun, Headwear::Cap, {"HairBack"}},
        {HairStyle::Mohawk, Headwear::None, {"HairCrest"}},
        {HairStyle::Mohawk, Headwear::Cap, {}},
        {HairStyle::Long, Headwear::Hood, {}},
    };
    for (const auto& c : cases) {
        // Packs the case into one number for the failure message: hair 2 with headwear 1 reads as
        // 21.
        SCOPED_TRACE(static_cast<int>(c.hair) * 10 + static_cast<int>(c.headwear));
        Person(c.hair, c.headwear);
        EXPECT_EQ(HairShown(), c.shown);
        EXPECT_EQ(Shown("CapCrown"), c.headwear == Headwear::Cap);
        EXPECT_EQ(Shown("Hood"), c.headwear == Headwear::Hood);
        for (const char* face : {"EyeLeft", "EyeRight", "Mouth", "Nose"}) {
            EXPECT_TRUE(Shown(face)) << face;
        }
        EXPECT_FALSE(Shown("Glasses")) << "none unless their colour is set";
        // Removes this figure before the next case; the person pointer is stale until Person sets
        // it again.
        GetWorld().Destroy(*person);
        StepFrames(1);
    }
}

TEST_F(PersonFigureTest, ADisguisedThiefWearsADarkHoodAndGetsItsOwnClothesBack) {
    PersonFigure& figure = Person(HairStyle::Long);
    figure.badgeColor = {1.0f, 0.8f, 0.2f, 1.0f};
    // Dresses the figure at once with the badge colour just set, so the shirt colour read next is
    // that of its own undisguised look.
    figure.SetDisguised(false);
    const engine::Color shirt = Piece(HumanBone::Spine, nullptr).material.color;
    figure.SetDisguised(true);
    EXPECT_TRUE(Shown("Hood"));
    EXPECT_TRUE(HairShown().empty());
    const engine::Color hoodie = Piece(HumanBone::Spine, nullptr).material.color;
    // The three channels together stay under 0.3, an average below 0.1, which is close to black.
    EXPECT_LT(hoodie.r + hoodie.g + hoodie.b, 0.3f);
    // Sleeves to the wrist, whatever the own shirt's.
    EXPECT_EQ(Piece(HumanBone::LeftLowerArm, nullptr).material.color, hoodie);
    EXPECT_TRUE(Shown("EyeLeft"));
    figure.SetDisguised(false);
    EXPECT_FALSE(Shown("Hood"));
    // Long hair is three pieces: HairTop, HairBack and HairLong.
    EXPECT_EQ(HairShown().size(), 3u);
    EXPECT_EQ(Piece(HumanBone::Spine, nullptr).material.color, shirt);
    // The figure's own shirt leaves the lower arm bare, so the skin colour has to replace the
    // sleeve.
    EXPECT_EQ(Piece(HumanBone::LeftLowerArm, nullptr).material.color, figure.skinColor);
}

TEST_F(PersonFigureTest, ACopiedFigureIsDressedAgainNotGivenASecondSetOfMeshes) {
    Person(HairStyle::Short);
    const int meshes = Meshes();
    GameObject* original = person;
    GameObject* copy = Templates().Clone(*original);
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<PersonFigure>()->shirtColor = {0.9f, 0.1f, 0.1f, 1.0f};
    StepFrames(2);
    // Points the helpers at the copy. It came with the original's meshes, so building a new set on
    // top would raise the count.
    person = copy;
    EXPECT_EQ(Meshes(), meshes);
    EXPECT_EQ(Piece(HumanBone::Spine, nullptr).material.color, (engine::Color{0.9f, 0.1f, 0.1f, 1.0f}));
}

} // namespace

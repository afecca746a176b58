/*
 * Checks the tool with which the player sets up a new stand, from the hanging preview to the paid
 * placement. Starting takes a ghost from the pool and hangs it in front of the rig; frames then
 * test the space around it and recolour it when the verdict changes; confirming pays, creates the
 * stand and returns the ghost to the pool, while cancelling only returns it. Cash, the event and
 * the registry's static members are shared beyond one test, so the fixture restores or clears what
 * it touched.
 */
#include "game/floor/ObjectPlacer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/GameManager.h"
#include "game/floor/GhostBase.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"
#include "tests/support/PlayTestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int FLOOR_LAYER = 14;
// Bit 14 is 16384, the number written as the layer in the ghost's scene text below. Change the
// floor layer and that literal together, or the floor itself will block every placement.
constexpr uint32_t FLOOR_MASK = 1u << FLOOR_LAYER;
// The tests' cash figures rest on this price: 60000 - 2500 = 57500 after a purchase, and 2499 is
// one short.
constexpr int32_t STAND_PRICE = 2500;

// The two looks differ in colour alone, which is enough for Looks() to tell them apart by
// comparing materials.
const engine::Material VALID{engine::Color{0.0f, 1.0f, 0.0f, 0.5f}};
const engine::Material INVALID{engine::Color{1.0f, 0.0f, 0.0f, 0.5f}};

// A ghost whose own box lies in its test sphere, with two renderers.
constexpr const char* GHOST = R"({
    "name": "GhostRoot",
    "components": [
        {"type": "GhostBase", "layer": 16384},
        {"type": "BoxCollider", "size": [2, 1, 2]},
        {"type": "MeshRenderer"}
    ],
    "children": [{"name": "Rim", "components": [{"type": "MeshRenderer", "shape": "Cylinder"}]}]
})";

// The absolute value is needed because a quaternion and its negation are the same rotation. The
// inputs must be unit length.
bool SameRotation(const engine::Quat& a, const engine::Quat& b) {
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

// A rig on the floor holding a placement tool, the registry with its pool and stand parent, and one stand
// type of our own in the settings asset for the test's duration.
class ObjectPlacerTest : public engine::PlayTestWorld {
protected:
    ObjectPlacerTest() {
        RegisterGameFloorTypes();
        Templates().Define("Ghost", engine::Json::parse(GHOST));
        Templates().Define("OtherGhost", engine::Json::parse(GHOST));
        Templates().Define("Stand", engine::Json::parse(R"({
            "name": "StandRoot",
            "children": [{"name": "Base", "components": [{"type": "BaseHandler"}]}]
        })"));

        // The settings object is shared by the whole process, so its list of stand types is copied
        // here and put back in TearDown. Leaving the test's entry behind would change what later
        // tests find at index 0.
        shippedBases = settings.carBases;
        settings.carBases = {CarBase{"Test stand", {}, "Ghost", "Stand", STAND_PRICE}};

        GameObject& registryObject = CreateObject("GameManager");
        pool = registryObject.AddComponent<ObjectPool>();
        registry = registryObject.AddComponent<GameManager>();
        bases = &CreateObject("Bases");
        registry->basesParant = bases;

        // One unit thick and centred at -0.5, so the walkable surface lies at y = 0.
        Box("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f)).SetLayer(FLOOR_LAYER);
        rig = &CreateObject("Rig");
        // The quarter turn makes the rig's forward direction differ from the world's, so code that
        // mixes up local and world space fails. Forward becomes world +x, the direction in which
        // Obstacle() steps further away.
        rig->GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        auto* body = rig->AddComponent<engine::CapsuleCollider>();
        body->radius = 0.35f;
        body->height = 1.8f;
        placer = CreateObject("ObjectPlacer", rig).AddComponent<ObjectPlacer>();
        placer->offsetY = 0.5f;
        placer->ghostMaterialValid = VALID;
        placer->ghostMaterialInvalid = INVALID;

        // Records the event's values in the order raised. The listener captures this fixture, so
        // it must be removed before the fixture goes away.
        feedbackListener = DelegatesManager::onTryPlacingCarBase.Subscribe(
            [this](bool isValid) { feedback.push_back(isValid); });
        StepFrames(1);
        GameManager::objectPlacer = placer;
    }
    // The listener goes first, and the static pointers are cleared last, after the world they
    // point into has been torn down.
    void TearDown() override {
        DelegatesManager::onTryPlacingCarBase.Unsubscribe(feedbackListener);
        settings.carBases = shippedBases;
        engine::PlayTestWorld::TearDown();
        GameManager::Instance = nullptr;
        GameManager::objectPool = nullptr;
        GameManager::objectPlacer = nullptr;
        GUIManage::Instance = nullptr;
    }

    // As the interface starts a placement.
    void StartPlacing() {
        // The index and both templates must be set before startPlacing(), which already fetches
        // the ghost. The flag follows as a separate step, and it is this flag that
        // performInteract() and stopPlacing() later clear.
        placer->baseIndex = 0;
        placer->ghostPrefab = engine::TemplateRef{"Ghost"};
        placer->placementPrefab = engine::TemplateRef{"Stand"};
        placer->startPlacing();
        placer->placingObject = true;
    }
    // Valid only while a placement is running, since the reference is empty after confirming or
    // cancelling. Tests that need the ghost afterwards keep a pointer to it beforehand.
    GameObject& Ghost() const { return *placer->ghostInstance.Get(); }
    // Every renderer of the ghost shows this material.
    bool Looks(const engine::Material& material) const {
        const auto renderers = Ghost().GetComponentsInChildren<engine::MeshRenderer>();
        // The template has one renderer on the root and one on the rim. Without the count an empty
        // list would pass the loop and look right for any material.
        EXPECT_EQ(renderers.size(), 2u);
        for (const engine::MeshRenderer* renderer : renderers) {
            if (!(renderer->material == material)) {
                return false;
            }
        }
        return true;
    }
    // An obstacle beside the ghost, away from the rig.
    GameObject& Obstacle(int layer) {
        // Three units further along world +x. The ghost hangs 3 in front of the rig, so the crate
        // stands about 6 from the rig, on the far side of the ghost.
        const Vec3 beside = Ghost().GetTransform().Position() + Vec3(1.0f, 0.0f, 0.0f) * 3.0f;
        GameObject& crate = Box("Crate", beside, Vec3(1.0f));
        crate.SetLayer(layer);
        return crate;
    }
    std::string Cash() const { return settings.Cash().ToString(); }

    GameSettingsData& settings = GameSettingsData::Instance();
    std::vector<CarBase> shippedBases;
    GameManager* registry = nullptr;
    ObjectPool* pool = nullptr;
    GameObject* bases = nullptr;
    GameObject* rig = nullptr;
    ObjectPlacer* placer = nullptr;
    std::vector<bool> feedback;
    MulticastEvent<void(bool)>::ListenerId feedbackListener = 0;
};

TEST_F(ObjectPlacerTest, TheGhostHangsInFrontOfTheRigLookingInvalidThenTurnsValid) {
    StartPlacing();
    GameObject& ghost = Ghost();
    EXPECT_EQ(ghost.Name(), "Ghost");
    EXPECT_TRUE(ghost.ActiveInScene());
    EXPECT_EQ(ghost.GetTransform().Parent(), &placer->GetTransform());
    // Local coordinates: the height comes from offsetY and the distance of 3 from the tool. The
    // parent is the tool itself, so the ghost follows the rig as it walks and turns.
    EXPECT_EQ(ghost.GetTransform().LocalPosition(), Vec3(0.0f, 0.5f, 3.0f));
    EXPECT_TRUE(
        SameRotation(ghost.GetTransform().LocalRotation(), engine::FromEuler(Vec3(-90.0f, 0.0f, 90.0f))));
    EXPECT_EQ(placer->renderers.size(), 2u);
    EXPECT_TRUE(Looks(INVALID));

    // The rig's own capsule, the ghost's box and the floor all lie in the test sphere.
    StepFrames(1);
    // The look trails the verdict by one frame: the first frame finds the spot valid, and the
    // second sees the change and swaps the materials. Tests that check the look therefore step two
    // frames.
    EXPECT_TRUE(placer->validPlacement);
    // Three colliders are hit and the spot is still valid, so a hit alone does not block. The rig
    // and the ghost must not count as obstacles to themselves.
    EXPECT_EQ(ghost.GetComponent<GhostBase>()->hitColliders.size(), 3u);
    StepFrames(1);
    EXPECT_TRUE(placer->wasValidPosition);
    EXPECT_TRUE(Looks(VALID));
}

TEST_F(ObjectPlacerTest, OnlyCollidersOutsideTheMaskBlock) {
    struct Case {
        int layer;
        uint32_t mask;
        bool valid;
    };
    // A collider is let through when the mask has the bit of its layer. Layer 5 blocks with the
    // floor mask alone and passes once bit 5 is added. The last row uses the highest layer and an
    // empty mask, with which the floor blocks as well.
    const Case cases[] = {
        {FLOOR_LAYER, FLOOR_MASK, true},   {0, FLOOR_MASK, false}, {5, FLOOR_MASK, false},
        {5, FLOOR_MASK | (1u << 5), true}, {31, 0, false},
    };
    StartPlacing();
    for (const Case& c : cases) {
        Ghost().GetComponent<GhostBase>()->layer = c.mask;
        GameObject& crate = Obstacle(c.layer);
        StepFrames(2);
        EXPECT_EQ(placer->validPlacement, c.valid) << "layer " << c.layer << " mask " << c.mask;
        EXPECT_EQ(placer->wasValidPosition, c.valid) << "layer " << c.layer;
        EXPECT_TRUE(Looks(c.valid ? VALID : INVALID)) << "layer " << c.layer;
        // The crate is removed and a frame run, so the next case starts without the previous
        // obstacle.
        GetWorld().Destroy(crate);
        StepFrames(1);
    }
}

TEST_F(ObjectPlacerTest, MaterialsChangeOnlyWhenValidityChanges) {
    StartPlacing();
    StepFrames(2);
    // A colour that is neither of the two looks. Any write during the steady frames would replace
    // it, even one that sets the material already expected.
    const engine::Material marker{engine::Color{0.0f, 0.0f, 1.0f, 1.0f}};
    for (engine::MeshRenderer* renderer : Ghost().GetComponentsInChildren<engine::MeshRenderer>()) {
        renderer->material = marker;
    }
    StepFrames(3);
    EXPECT_TRUE(Looks(marker)) << "a steady validity leaves the materials alone";
    Obstacle(0);
    StepFrames(2);
    EXPECT_TRUE(Looks(INVALID));
}

TEST_F(ObjectPlacerTest, ConfirmingTwicePlacesOneStandWhereTheGhostWas) {
    StartPlacing();
    StepFrames(2);
    GameObject& ghost = Ghost();
    // Position and rotation are copied before confirming, because the ghost then moves under the
    // pool. The reference to the ghost stays usable, as it is kept there and not destroyed.
    const Vec3 spot = ghost.GetTransform().Position();
    const engine::Quat turn = ghost.GetTransform().Rotation();

    placer->performInteract();
    placer->performInteract();

    // The first confirmation succeeds and ends the placement, so the second finds none running and
    // raises the invalid feedback. It neither pays again nor adds a second stand.
    EXPECT_EQ(feedback, (std::vector<bool>{true, false}));
    EXPECT_FALSE(placer->placingObject);
    EXPECT_EQ(Cash(), "57500");
    ASSERT_EQ(bases->GetTransform().ChildCount(), 1);
    GameObject& stand = bases->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(stand.Name(), "Stand");
    EXPECT_TRUE(stand.ActiveInScene());
    EXPECT_LT(glm::length(stand.GetTransform().Position() - spot), 1e-4f);
    EXPECT_TRUE(SameRotation(stand.GetTransform().Rotation(), turn));
    ASSERT_EQ(registry->handlers.size(), 1u);
    // The handler sits on a child of the stand's root, so it is searched for below the root. No
    // frame has run since confirming, so the stand must be listed during the call itself.
    EXPECT_EQ(registry->handlers.front().Get(), stand.GetComponentInChildren<BaseHandler>());
    EXPECT_FALSE(ghost.ActiveSelf());
    EXPECT_EQ(ghost.GetTransform().Parent(), &pool->GetTransform()) << "the ghost waits in the pool";
    EXPECT_EQ(placer->ghostInstance.Get(), nullptr);
}

TEST_F(ObjectPlacerTest, ConfirmingAnInvalidSpotOnlyRaisesTheInvalidFeedback) {
    StartPlacing();
    Obstacle(0);
    StepFrames(2);
    placer->performInteract();
    EXPECT_EQ(feedback, (std::vector<bool>{false}));
    // The placement goes on after a refusal: the ghost stays, nothing is paid, and the player can
    // move on and try another spot.
    EXPECT_TRUE(placer->placingObject);
    EXPECT_TRUE(Ghost().ActiveInScene());
    EXPECT_EQ(Cash(), "60000");
    EXPECT_EQ(bases->GetTransform().ChildCount(), 0);
}

TEST_F(ObjectPlacerTest, ConfirmingWithTooLittleCashShowsTheNoticeAndPlacesNothing) {
    GameObject& interface = CreateObject("UI");
    GameObject& notice = CreateObject("notEnoghCash", &interface);
    notice.SetActive(false);
    interface.AddComponent<GUIManage>()->notEnoghCash = &notice;
    StartPlacing();
    StepFrames(2);
    // One unit below the price, which pins the limit: 2499 is refused. The spot was found valid
    // beforehand, so cash is the sole reason for the refusal.
    settings.SetCash(Decimal(STAND_PRICE - 1));

    placer->performInteract();

    EXPECT_TRUE(notice.ActiveSelf());
    EXPECT_EQ(Cash(), "2499");
    EXPECT_EQ(bases->GetTransform().ChildCount(), 0);
    EXPECT_TRUE(registry->handlers.empty());
    EXPECT_TRUE(feedback.empty()) << "no placement feedback for a refusal of cash";
    EXPECT_TRUE(placer->placingObject) << "the player may still cancel";
}

TEST_F(ObjectPlacerTest, CancellingPoolsTheGhostAndTheNextGhostStartsInvalid) {
    StartPlacing();
    StepFrames(2);
    // Kept as a pointer because the tool drops its own reference on cancelling, and the later
    // check needs the same object.
    GameObject* first = &Ghost();
    placer->stopPlacing();
    EXPECT_FALSE(placer->placingObject);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), &pool->GetTransform());
    // A repeated cancel must do nothing. Returning the same ghost twice would let the pool hand
    // one object to two users.
    placer->stopPlacing();
    EXPECT_EQ(pool->objectPool["Ghost"].size(), 1u) << "cancelling again returns nothing twice";

    // The reused ghost still wears the valid material from its first run. Starting has to reset
    // both the look and the remembered validity, or the first frame would show a stale verdict.
    StartPlacing();
    EXPECT_EQ(&Ghost(), first) << "the pooled ghost comes back";
    EXPECT_FALSE(placer->wasValidPosition);
    EXPECT_TRUE(Looks(INVALID));
}

TEST_F(ObjectPlacerTest, StartingAgainWhilePlacingReturnsTheFirstGhost) {
    StartPlacing();
    GameObject* first = &Ghost();
    // A different template is used so that the pool cannot answer with the ghost just returned.
    // With the same one the new ghost could be the old object, and the check for a difference
    // would say nothing.
    placer->ghostPrefab = engine::TemplateRef{"OtherGhost"};
    placer->startPlacing();
    EXPECT_NE(&Ghost(), first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), &pool->GetTransform());
}

TEST_F(ObjectPlacerTest, FigureRenderersAreCollectedApartAndBothGetTheLook) {
    GameObject& ghost = CreateObject("Figured");
    GameObject& frame = CreateObject("Frame", &ghost);
    auto* frameRenderer = frame.AddComponent<engine::MeshRenderer>();
    GameObject& figure = CreateObject("Figure", &ghost);
    figure.AddComponent<engine::Animator>();
    auto* boneRenderer = CreateObject("Bone", &figure).AddComponent<engine::MeshRenderer>();
    // The hand-built ghost is put into the pool under its own name. Asking for that name below
    // then yields this very object, so no template has to be defined for it.
    pool->ReturnObject(&ghost);

    placer->ghostPrefab = engine::TemplateRef{"Figured"};
    placer->startPlacing();
    // The renderer under the animated figure goes to sRenderers and the other to renderers, with
    // neither listed twice. The look has to be applied to both lists, or the figure would keep its
    // old colour.
    ASSERT_EQ(placer->renderers.size(), 1u);
    ASSERT_EQ(placer->sRenderers.size(), 1u);
    EXPECT_EQ(placer->renderers.front().Get(), frameRenderer);
    EXPECT_EQ(placer->sRenderers.front().Get(), boneRenderer);
    EXPECT_EQ(boneRenderer->material, INVALID);
    placer->setGhostMaterial(VALID);
    EXPECT_EQ(frameRenderer->material, VALID);
    EXPECT_EQ(boneRenderer->material, VALID);
}

TEST_F(ObjectPlacerTest, APlacementSetInTheEditorStartsBeforeTheFirstFrame) {
    auto* authored = CreateObject("Authored").AddComponent<ObjectPlacer>();
    // The flag is set without calling startPlacing(), as scene data would do. The tool's own start
    // must notice it and fetch the ghost, so one frame is enough for the ghost to hang on it.
    authored->placingObject = true;
    authored->ghostPrefab = engine::TemplateRef{"Ghost"};
    StepFrames(1);
    ASSERT_NE(authored->ghostInstance.Get(), nullptr);
    EXPECT_EQ(authored->ghostInstance->GetTransform().Parent(), &authored->GetTransform());
    EXPECT_TRUE(authored->ghostInstance->ActiveInScene());
}

} // namespace

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/animation/FootIKSmooth.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "services/rigs/CharacterMotor.h"
#include "services/rigs/ThirdPersonCamera.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <cmath>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::KeyCode;
using engine::Vec3;

// Just short of the foot of the ramp that runs up outside the showroom's left wall, towards the back.
constexpr Vec3 BEFORE_THE_RAMP{-13.45f, 0.0f, -0.5f};
// The landing at the top, beside the upper floor's door; the showroom's walls stand at x = -12.
constexpr float LANDING_Z = 12.5f;
constexpr float WALL_X = -12.0f;
// The ramp's outer rail.
constexpr float RAIL_X = -14.5f;
constexpr float UPPER_FLOOR_Y = 4.7f;

struct RigCase {
    const char* rig;
    // The first-person rig's origin is above its feet; the third-person one stands on it.
    float originHeight;
    bool thirdPerson;
};

void PrintTo(const RigCase& c, std::ostream* os) {
    *os << c.rig;
}

class UpperFloorTest : public GameplaySceneWorld, public ::testing::WithParamInterface<RigCase> {
protected:
    bool BuyUpperFloor() {
        ui->AddCash(200000);
        return Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                     "press UI/Computer/Tabs/Showroom", "press UI/Computer/Pages/Showroom/BuyShowroom",
                     "press UI/ConfirmPanel/Confirm", "press UI/Computer/Pages/Showroom/BuyUpper",
                     "press UI/ConfirmPanel/Confirm", "press UI/Computer/Close"});
    }
    bool ChooseView() {
        return !GetParam().thirdPerson || Play({"press UI/HUD/TopBar/ViewThird", "frames 2"});
    }

    engine::GameObject& Rig() { return Find(GetParam().rig); }
    Vec3 Feet() { return Rig().GetTransform().Position() - Vec3(0.0f, GetParam().originHeight, 0.0f); }

    // Facing up the ramp; the third-person view is turned to look the same way, as walking follows it.
    void StandBeforeTheRamp() {
        engine::Transform& rig = Rig().GetTransform();
        rig.SetPosition(BEFORE_THE_RAMP + Vec3(0.0f, GetParam().originHeight, 0.0f));
        rig.SetRotation(engine::FromEuler({0.0f, 0.0f, 0.0f}));
        if (GetParam().thirdPerson) {
            auto* view = Find("TPS_Camera").GetComponent<ThirdPersonCamera>();
            ASSERT_NE(view, nullptr);
            view->Orbit(-view->Yaw(), 0.0f);
        }
        GetWorld().System<engine::PhysicsSystem>().SyncTransforms();
    }

    // Holds the key until the condition holds or the time is up; whether it came to hold.
    template <class Condition> bool WalkWith(KeyCode key, Condition condition, double seconds) {
        auto& input = GetWorld().System<engine::Input>();
        input.InjectKeyDown(key);
        const bool reached = StepUntil(condition, seconds);
        input.InjectKeyUp(key);
        StepFrames(5);
        return reached;
    }

    struct Walk {
        bool reachedLanding;
        bool wentIn;
    };
    // Forward up the slope onto the landing, then to the right through the door.
    Walk WalkUpAndIn() {
        const bool reachedLanding = WalkWith(
            KeyCode::W, [this] { return Feet().z > LANDING_Z; }, 15.0);
        const bool wentIn = WalkWith(
            KeyCode::D, [this] { return Feet().x > WALL_X + 3.0f; }, 8.0);
        return {reachedLanding, wentIn};
    }
};

TEST_P(UpperFloorTest, OnceBuiltTheRampOutsideTheLeftWallLeadsOnFootToTheUpperFloor) {
    ASSERT_TRUE(BuyUpperFloor());
    ASSERT_TRUE(Shown("Showroom/Extensions/UpperFloor/Ramp"));
    ASSERT_TRUE(ChooseView());
    ASSERT_TRUE(Rig().ActiveInScene());
    StandBeforeTheRamp();

    const Walk walk = WalkUpAndIn();
    ASSERT_TRUE(walk.reachedLanding) << "stopped on the way up at " << Feet().z;
    EXPECT_TRUE(walk.wentIn) << "stopped by the door at x " << Feet().x;
    EXPECT_GT(Feet().x, WALL_X);
    EXPECT_NEAR(Feet().y, UPPER_FLOOR_Y, 0.05f);
    EXPECT_TRUE(Rig().GetComponent<CharacterMotor>()->IsGrounded());
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST_P(UpperFloorTest, TheRailAndTheStoreysWallsKeepTheWalkerFromFallingOff) {
    ASSERT_TRUE(BuyUpperFloor());
    ASSERT_TRUE(ChooseView());
    StandBeforeTheRamp();
    const auto never = [] { return false; };

    // Halfway up, pushing outwards against the rail.
    ASSERT_TRUE(WalkWith(
        KeyCode::W, [this] { return Feet().z > 6.0f; }, 10.0));
    const float halfway = Feet().y;
    WalkWith(KeyCode::A, never, 2.0);
    EXPECT_GT(Feet().x, RAIL_X);
    EXPECT_NEAR(Feet().y, halfway, 0.1f);

    // Upstairs, pushing against the glass front over the lot.
    ASSERT_TRUE(WalkUpAndIn().wentIn);
    WalkWith(KeyCode::S, never, 8.0);
    EXPECT_GT(Feet().z, 0.0f);
    EXPECT_NEAR(Feet().y, UPPER_FLOOR_Y, 0.05f);
}

TEST_P(UpperFloorTest, UntilItIsBoughtTheSameWalkStaysOnTheGroundAgainstTheWall) {
    ASSERT_FALSE(Shown("Showroom/Extensions/UpperFloor"));
    ASSERT_TRUE(ChooseView());
    StandBeforeTheRamp();

    const Walk walk = WalkUpAndIn();
    EXPECT_TRUE(walk.reachedLanding) << "the ramp's place is open ground";
    EXPECT_FALSE(walk.wentIn);
    EXPECT_LT(Feet().x, WALL_X);
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(BothViews, UpperFloorTest,
                         ::testing::Values(RigCase{"FPS_Player", 0.5f, false},
                                           RigCase{"TPS_Player", 0.0f, true}));

// Only the third-person rig shows a figure with feet.
class UpperFloorFeetTest : public UpperFloorTest {};

// Standing across the ramp, the third-person figure's feet follow the slope: the uphill one no longer sinks
// into it and the downhill one no longer floats, as far as the feet's weight of 0.6 takes them.
TEST_P(UpperFloorFeetTest, TheThirdPersonFiguresFeetStandOnTheRamp) {
    ASSERT_TRUE(BuyUpperFloor());
    ASSERT_TRUE(ChooseView());
    StandBeforeTheRamp();
    ASSERT_TRUE(WalkWith(
        KeyCode::W, [this] { return Feet().z > 6.0f; }, 10.0));
    Rig().GetTransform().SetRotation(engine::FromEuler({0.0f, 90.0f, 0.0f}));
    StepSeconds(3.0);
    auto* feet = Rig().GetComponent<FootIKSmooth>();
    ASSERT_NE(feet, nullptr);
    const auto* animator = Rig().GetComponent<engine::Animator>();
    // Each ankle's height over where it stands on the slope under it.
    const auto gaps = [&] {
        std::vector<float> heights;
        for (engine::HumanBone foot : {engine::HumanBone::LeftFoot, engine::HumanBone::RightFoot}) {
            const Vec3 ankle = animator->GetBoneTransform(foot)->Position();
            const auto ground = GetWorld().System<engine::PhysicsSystem>().Raycast(
                ankle + Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 2.0f, feet->RayMask);
            heights.push_back(ground ? ankle.y - ground->point.y - feet->offsetFoot.y : 1.0f);
        }
        return heights;
    };
    const std::vector<float> planted = gaps();
    feet->SetEnabled(false);
    StepFrames(1);
    const std::vector<float> animated = gaps();
    ASSERT_EQ(animated.size(), 2u);
    EXPECT_GT(std::abs(animated[0] - animated[1]), 0.04f) << "one foot is uphill of the other";
    for (size_t i = 0; i < animated.size(); ++i) {
        EXPECT_NEAR(planted[i], 0.4f * animated[i], 0.01f) << "foot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(ThirdPerson, UpperFloorFeetTest,
                         ::testing::Values(RigCase{"TPS_Player", 0.0f, true}));

using UpperFloorTradeTest = GameplaySceneWorld;

TEST_F(UpperFloorTradeTest, ACustomerWalksUpToAStandPlacedUpstairsAndMakesAnOffer) {
    // The upper floor and a guard, so that a thief only peeks.
    ui->AddCash(200000);
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "press UI/Computer/Tabs/Showroom", "press UI/Computer/Pages/Showroom/BuyUpper",
                      "press UI/ConfirmPanel/Confirm", "press UI/Computer/Tabs/Guards",
                      "press UI/Computer/Pages/Guards/Entry0", "press UI/Computer/Close"}));
    // A plain stand in the middle of the upper floor, with a bike at its value.
    engine::Transform& rig = Find("FPS_Player").GetTransform();
    rig.SetPosition({-4.0f, UPPER_FLOOR_Y + 0.5f, 8.0f});
    rig.SetRotation(engine::FromEuler({0.0f, 0.0f, 0.0f}));
    GetWorld().System<engine::PhysicsSystem>().SyncTransforms();
    ASSERT_TRUE(Play({"frames 2", "press GUIManage.basesBtn", "press UI/BasesPanel/List/Entry0", "frames 3",
                      "press UI/Actions/PlacementBtn/Place"}));
    ASSERT_EQ(registry->handlers.size(), 5u);
    BaseHandler* stand = registry->handlers.back().Get();
    ASSERT_NE(stand, nullptr);
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand_Basic", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press GUIManage.input_CarSalePrice",
                      "type 3000", "press UI/PricingPanel/Confirm", "leave Showroom/Stands/Stand_Basic",
                      "press GUIManage.showroomOpenCloseBtn"}));

    ASSERT_TRUE(StepUntil([&] { return stand->isPriceOffered; }, 300.0)) << "no customer made an offer";
    engine::GameObject* customer = stand->customerObj.Get();
    ASSERT_NE(customer, nullptr);
    EXPECT_LT(glm::distance(customer->GetTransform().Position(),
                            stand->stoppingPosition->GetTransform().Position()),
              1.0f);
    EXPECT_NEAR(customer->GetTransform().Position().y, UPPER_FLOOR_Y, 0.1f);
}

} // namespace

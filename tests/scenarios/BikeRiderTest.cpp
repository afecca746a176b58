#include "app/showroom/TypeRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "services/bike/BikeController.h"
#include "tests/support/PlayTestWorld.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::HumanBone;
using engine::Vec3;

struct FrameCase {
    const char* ride;
    // The bar the grips sit on, under the bike's steering.
    const char* bar;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.ride;
}

// The shipped ride of each frame on a floor, ridden at 50 frames a second.
class BikeRiderTest : public engine::PlayTestWorld, public ::testing::WithParamInterface<FrameCase> {
protected:
    BikeRiderTest() {
        RegisterAllTypes();
        SetFrameTime(0.02);
        Box("Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
        bike = Templates().Instantiate(GetParam().ride, Vec3(0.0f), engine::QuatIdentity());
    }

    engine::Transform& Part(const std::string& path) {
        engine::Transform* found = bike->GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found ? *found : bike->GetTransform();
    }
    // How far each of the rider's wrists and ankles is from where the bike says it should be.
    std::vector<std::pair<std::string, float>> Misses() {
        const std::string bar = std::string("Model/Steering/") + GetParam().bar;
        const std::vector<std::pair<HumanBone, std::string>> goals = {
            {HumanBone::LeftHand, bar + "/GripLeft/Wrist"},
            {HumanBone::RightHand, bar + "/GripRight/Wrist"},
            {HumanBone::LeftFoot, "Model/PegLeft/Ankle"},
            {HumanBone::RightFoot, "Model/PegRight/Ankle"}};
        const auto* animator = Part("Model/Rider").GetGameObject().GetComponent<engine::Animator>();
        std::vector<std::pair<std::string, float>> misses;
        for (const auto& [bone, target] : goals) {
            const Vec3 at = animator->GetBoneTransform(bone)->Position();
            misses.emplace_back(target, glm::length(at - Part(target).Position()));
        }
        return misses;
    }
    // Degrees the bike's model leans over from upright.
    float Lean() { return glm::degrees(std::acos(glm::dot(Part("Model").Up(), engine::VEC_UP))); }

    engine::LogCapture log;
    engine::GameObject* bike = nullptr;
};

// Getting on shows the rider, whose hands close on the grips and feet rest on the pegs within half a second
// and stay there while the bike steers and leans into a turn; getting off hides it.
TEST_P(BikeRiderTest, TheRiderHoldsTheGripsAndStandsOnThePegsWhileRiding) {
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    auto* controller = bike->GetComponent<BikeController>();
    StepFrames(2);
    engine::GameObject& rider = Part("Model/Rider").GetGameObject();
    EXPECT_FALSE(rider.ActiveInScene()) << "nobody sits on a parked bike";

    controller->SetCanControl(true);
    EXPECT_TRUE(rider.ActiveInScene());
    StepSeconds(0.6);
    for (const auto& [target, miss] : Misses()) {
        EXPECT_LT(miss, 0.01f) << target;
    }

    auto& input = GetWorld().System<engine::Input>();
    input.InjectKeyDown(engine::KeyCode::Up);
    StepSeconds(1.5);
    input.InjectKeyDown(engine::KeyCode::Right);
    StepSeconds(0.8);
    EXPECT_GT(Lean(), 5.0f);
    for (const auto& [target, miss] : Misses()) {
        EXPECT_LT(miss, 0.01f) << target << " in the turn";
    }
    input.InjectKeyUp(engine::KeyCode::Right);
    input.InjectKeyUp(engine::KeyCode::Up);

    controller->SetCanControl(false);
    StepFrames(1);
    EXPECT_FALSE(rider.ActiveInScene());
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, BikeRiderTest,
                         ::testing::Values(FrameCase{"BikeRide_Sedan1", "Handlebar"},
                                           FrameCase{"BikeRide_LuxurySedan1", "Handlebar"},
                                           FrameCase{"BikeRide_Super1", "ClipOns"}));

} // namespace

#include "engine/audio/AudioMixer.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/visitors/AIController.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace {

// A thief comes to the shipped showroom while a guard is hired: the guard catches it, and whatever follows,
// ends back at its post.
class GuardAtPostTest : public GameplaySceneWorld {
protected:
    // Hires the dearest guard (its post by the door) and opens until a visitor turns thief; null when none
    // does in a few openings.
    AIController* OpenWithAGuardUntilAThiefComes() {
        if (!Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                   "press UI/Computer/Tabs/Guards", "press UI/Computer/Pages/Guards/Entry2",
                   "press UI/ConfirmPanel/Confirm", "press UI/Computer/Close",
                   "leave Showroom/Office/ComputerDesk/UseArea"})) {
            return nullptr;
        }
        guard = registry->currentGuard ? registry->currentGuard->GetComponent<AIController>() : nullptr;
        for (int opening = 0; guard && opening < 12; ++opening) {
            if (!Play({"press GUIManage.showroomOpenCloseBtn"})) {
                return nullptr;
            }
            if (registry->ThiefCount() > 0) {
                return registry->thiefs.front().Get();
            }
            // The control comes back after a moment.
            if (!StepUntil([&] { return Shown(ui->showroomOpenCloseBtn); }, 5.0) ||
                !Play({"press GUIManage.showroomOpenCloseBtn"}) ||
                !StepUntil([&] { return Shown(ui->showroomOpenCloseBtn); }, 5.0)) {
                return nullptr;
            }
        }
        return nullptr;
    }
    // Standing at its post, where passers-by may jostle it a little without sending it back (it runs back
    // from 1.73 m, a squared distance of 3).
    bool AtPost() const {
        return guard->state == AIStates::Idle &&
               AIController::Vector3Equals(guard->GetTransform().Position(), guard->startPos, 3.0f, true);
    }
    // Never leaves its post over that many seconds.
    bool KeepsItsPostFor(double seconds) {
        return !StepUntil([&] { return !AtPost(); }, seconds);
    }

    AIController* guard = nullptr;
};

TEST_F(GuardAtPostTest, TheGuardCatchesTheThiefWhoRunsOffAndIsBackAtItsPost) {
    AIController* thief = OpenWithAGuardUntilAThiefComes();
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(thief, nullptr) << "no visitor turned thief";
    ASSERT_TRUE(StepUntil([&] { return thief->state == AIStates::GetHurt; }, 240.0))
        << "the guard caught nobody";
    EXPECT_TRUE(guard->state == AIStates::Chase || guard->state == AIStates::Attack);
    EXPECT_EQ(GetWorld().System<engine::AudioMixer>().TimesPlayed("GuardWhistle"), 1u)
        << "a whistle as it set off";

    // Where the guard held the thief, and where the thief's flight ended.
    ASSERT_TRUE(StepUntil([&] { return thief->state == AIStates::RunAway; }, 11.0));
    const glm::vec3 caughtAt = guard->GetTransform().Position();
    ASSERT_TRUE(StepUntil([&] { return thief->state == AIStates::Patrol; }, 20.0)) << "it never got away";
    EXPECT_GT(glm::distance(thief->GetTransform().Position(), caughtAt), guard->playerChaseRange)
        << "the thief ran off out of the chase range";
    EXPECT_TRUE(thief->isJustVisited);
    ASSERT_TRUE(StepUntil([&] { return AtPost(); }, 30.0)) << "the guard is not back at its post";

    // The thief walks its route for its cool-down; the guard keeps its post.
    EXPECT_TRUE(KeepsItsPostFor(90.0));
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

TEST_F(GuardAtPostTest, ClosingTheShowroomMidChaseSendsTheGuardBackToItsPost) {
    AIController* thief = OpenWithAGuardUntilAThiefComes();
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(thief, nullptr) << "no visitor turned thief";
    ASSERT_TRUE(StepUntil([&] { return guard->state == AIStates::Attack; }, 240.0))
        << "the guard caught nobody";
    ASSERT_TRUE(StepUntil([&] { return Shown(ui->showroomOpenCloseBtn); }, 5.0));
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    EXPECT_EQ(thief->GetAIType(), AIType::Normal);
    ASSERT_TRUE(StepUntil([&] { return AtPost(); }, 15.0)) << "the guard stays with the passer-by";
    EXPECT_TRUE(KeepsItsPostFor(60.0));
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

} // namespace

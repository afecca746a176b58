/*
 * Drives an AnimatorStateMachine directly, without a world or bones. Tests call Play or set
 * parameters, move time on with Advance and read back the state name, normalized time, pose phase
 * and root speed. A trigger is taken up during Advance, so it needs a step before it shows.
 * Expected times follow from the length of the motion: 1.1 s for Walk, 2 s for Cry and 4 s for
 * Idle.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include "engine/core/Log.h"
#include "tests/engine/anim/TestControllers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace engine {
namespace {

constexpr double STEP = 0.02;

class AnimatorStateMachineTest : public ::testing::Test {
protected:
    AnimatorStateMachineTest() {
        auto c = std::make_shared<AnimatorController>(testing_controllers::Person());
        machine = AnimatorStateMachine(c, "Visitor");
    }
    // Runs in fixed steps and rounds a partial step up: 0.5 s gives 25 steps and 0.03 s gives 2.
    // The 1e-9 margin keeps rounding in t from adding one step too many.
    void Advance(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += STEP) {
            machine.Advance(STEP);
        }
    }
    static int CountLines(const LogCapture& log, const std::string& fragment) {
        const auto lines = log.Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        }));
    }

    AnimatorStateMachine machine;
};

TEST_F(AnimatorStateMachineTest, StartsInTheDefaultState) {
    EXPECT_EQ(machine.CurrentStateName(0), "Idle");
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 0.0f);
    EXPECT_TRUE(machine.IkPassEnabled(0));
}

TEST_F(AnimatorStateMachineTest, PlayingTheCurrentStateAgainDoesNotRestartIt) {
    machine.Play("Walk", 0, 0.2f);
    float last = machine.NormalizedTime(0);
    EXPECT_NEAR(last, 0.2f, 1e-6f);
    // The visitors' rule: ask for the state every physics step.
    for (int i = 0; i < 100; ++i) {
        machine.Play("Walk", 0, std::nullopt);
        machine.Advance(STEP);
        const float now = machine.NormalizedTime(0);
        ASSERT_GT(now, last) << "restarted at step " << i;
        last = now;
    }
    // 100 steps of 0.02 s are 2 s, or 1.82 cycles of 1.1 s, so the time ends near 2.02. A looping
    // state counts past 1 instead of wrapping.
    EXPECT_NEAR(last, 0.2f + 100 * STEP / 1.1f, 1e-4f);
}

TEST_F(AnimatorStateMachineTest, AGivenNormalisedTimeRestartsEvenTheCurrentState) {
    machine.Play("Walk", 0, 0.0f);
    Advance(0.5);
    machine.Play("Walk", 0, 0.2f);
    EXPECT_NEAR(machine.NormalizedTime(0), 0.2f, 1e-6f);
    machine.Play("Run", 0, std::nullopt);
    EXPECT_EQ(machine.CurrentStateName(0), "Run");
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 0.0f);
}

// At speed 2, 0.66 s of Walk covers 1.32 s, or 1.2 cycles. Idle names no speed parameter, so 0.4 s
// of its 4 s cycle stays 0.1 although animSpeed is still 2.
TEST_F(AnimatorStateMachineTest, TheSpeedParameterScalesTheStatesThatUseIt) {
    machine.Play("Walk", 0, 0.0f);
    machine.SetFloat("animSpeed", 2.0f);
    EXPECT_FLOAT_EQ(machine.GetFloat("animSpeed"), 2.0f);
    Advance(0.66);
    EXPECT_NEAR(machine.NormalizedTime(0), 1.2f, 1e-4f);
    EXPECT_NEAR(machine.RootSpeed(), 2.0f * 1.4f, 1e-5f);
    machine.Play("Idle", 0, 0.0f);
    Advance(0.4);
    EXPECT_NEAR(machine.NormalizedTime(0), 0.1f, 1e-4f);
}

TEST_F(AnimatorStateMachineTest, ATriggerPlaysItsOneShotWhichThenGoesOnToItsNextState) {
    machine.Play("Walk", 0, std::nullopt);
    machine.SetTrigger("Cry");
    EXPECT_TRUE(machine.IsTriggerSet("Cry"));
    machine.Advance(STEP);
    EXPECT_EQ(machine.CurrentStateName(0), "Cry");
    EXPECT_FALSE(machine.IsTriggerSet("Cry"));
    Advance(1.0);
    // Firing again replays it from the start.
    machine.SetTrigger("Cry");
    machine.Advance(STEP);
    // The firing step also counts as the first step of the state: 0.02 s of 2 s is 0.01. After 1.9
    // s more the state stands at 1.92 s, and the last 0.1 s takes it past its end to Idle.
    EXPECT_NEAR(machine.NormalizedTime(0), STEP / 2.0, 1e-5f);
    Advance(1.9);
    EXPECT_EQ(machine.CurrentStateName(0), "Cry");
    Advance(0.1);
    EXPECT_EQ(machine.CurrentStateName(0), "Idle");
}

TEST_F(AnimatorStateMachineTest, AResetTriggerFiresNothing) {
    machine.SetTrigger("Cry");
    machine.ResetTrigger("Cry");
    machine.Advance(STEP);
    EXPECT_EQ(machine.CurrentStateName(0), "Idle");
}

TEST_F(AnimatorStateMachineTest, AOneShotWithoutANextStateHoldsItsLastPose) {
    machine.Play("Sit", 0, std::nullopt);
    Advance(5.0);
    EXPECT_EQ(machine.CurrentStateName(0), "Sit");
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 1.0f);
    // The phase must stay at 1 too; wrapping it to 0 would show the start of the motion.
    EXPECT_FLOAT_EQ(machine.CurrentPose(0).phase, 1.0f);
}

// Each call is repeated 50 times, as a caller asking every step would do, and must leave one line
// per distinct complaint.
TEST_F(AnimatorStateMachineTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    LogCapture log;
    for (int i = 0; i < 50; ++i) {
        machine.Play("Dance", 0, std::nullopt);
        machine.SetFloat("speed", 3.0f);
        machine.SetTrigger("Jump");
        machine.Play("Walk", 4, std::nullopt);
    }
    EXPECT_EQ(machine.CurrentStateName(0), "Idle");
    EXPECT_EQ(machine.GetFloat("speed"), 0.0f);
    EXPECT_EQ(CountLines(log, "no state 'Dance'"), 1);
    EXPECT_EQ(CountLines(log, "no float parameter 'speed'"), 1);
    EXPECT_EQ(CountLines(log, "no trigger parameter 'Jump'"), 1);
    EXPECT_EQ(CountLines(log, "no layer 4"), 1);
    EXPECT_TRUE(log.Contains("Visitor: Play ignored"));
}

TEST_F(AnimatorStateMachineTest, BadNumbersAreRefused) {
    LogCapture log;
    machine.SetFloat("animSpeed", std::nanf(""));
    EXPECT_FLOAT_EQ(machine.GetFloat("animSpeed"), 1.0f);
    machine.Play("Walk", 0, -3.0f);
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 0.0f);
    EXPECT_TRUE(log.Contains("refused: not a number"));
    EXPECT_TRUE(log.Contains("the start is used"));
}

} // namespace
} // namespace engine

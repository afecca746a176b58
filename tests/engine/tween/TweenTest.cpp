/*
 * Steps a TweenSystem through simulated time and checks the values it writes, when completion
 * callbacks run and when handles go dead. Most tests tween one float that the fixture owns: the
 * tween reads its start from that field and writes back to it, so a test can change the field
 * between steps and see the effect. The frame counts below rest on a step of 0.02 s, so 50 frames
 * make one second. Time passes in the Step calls, while Kill and destroying an owner act at once.
 */
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Runs an action in its first every-frame call, like a game component starting a tween.
class StartsInFrame : public Component {
public:
    explicit StartsInFrame(std::function<void()> action) : action_(std::move(action)) {}

protected:
    void OnFrame() override {
        if (action_) {
            // The member is emptied before the action runs, so later frames find it null and skip
            // the call.
            std::exchange(action_, nullptr)();
        }
    }

private:
    std::function<void()> action_;
};

class TweenTest : public TestWorld {
protected:
    TweenSystem& Tweens() { return GetWorld().System<TweenSystem>(); }
    // Builds an ownerless tween over the fixture's fields and returns it by reference, so that
    // ease, delay, loops and callbacks can be chained on. The setter counts its calls, which shows
    // a write even when the value stays the same.
    ValueTween<float>& ValueTo(float end, double duration) {
        return Tweens().FloatTo(
            nullptr, [this] { return value; },
            [this](const float& v) {
                value = v;
                ++writes;
            },
            end, duration);
    }

    float value = 0.0f;
    int writes = 0;
    int completions = 0;
};

TEST_F(TweenTest, FollowsItsCurveInGameTimeAndCompletesOnce) {
    TweenHandle handle = ValueTo(10.0f, 1.0).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
    StepSeconds(0.5);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // At half speed, 0.5 s of stepping adds 0.25 s of tween time: 0.75 of the way to 10 is 7.5.
    // The last step would reach 1.25 s, so the value has to stop at exactly 10.
    GetTime().timeScale = 0.5;
    StepSeconds(0.5);
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    GetTime().timeScale = 1.0;
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(handle.Get(), nullptr);
    StepFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, MadeDuringAFrameShowsItsStartThenAndEndsOnTime) {
    CreateObject("Starter").AddComponent<StartsInFrame>(
        [this] { ValueTo(1.0f, 1.0).SetEase(Ease::Linear).OnComplete([this] { ++completions; }); });
    // The tween is created inside this frame and still writes once in it, with its start value and
    // no time elapsed. The 49 frames after it reach 0.98 s, and the next one reaches 1.0 s and
    // completes.
    StepFrames(1);
    EXPECT_EQ(writes, 1);
    EXPECT_FLOAT_EQ(value, 0.0f);
    StepFrames(49);
    EXPECT_EQ(completions, 0);
    StepFrames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TakesItsStartValueWhenItsDelayEnds) {
    ValueTo(10.0f, 1.0).SetEase(Ease::Linear).SetDelay(0.5);
    StepSeconds(0.3);
    EXPECT_EQ(writes, 0);
    // Changed while the delay still runs, so the tween must start from 4 and not from the 0 it was
    // created at. The next step uses up the last 0.2 s of delay and half the duration: 4 + 0.5 *
    // (10 - 4) = 7.
    value = 4.0f;
    StepSeconds(0.2 + 0.5);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
}

TEST_F(TweenTest, RestartLoopsCompleteAfterTheLastCycle) {
    ValueTo(1.0f, 1.0).SetEase(Ease::Linear).SetLoops(3).OnComplete([this] { ++completions; });
    // 1.5 s is halfway through the second cycle and 2.5 s halfway through the third, so both read
    // 0.5. Completion waits for the full 3 s, where the value stays at the end and does not wrap
    // to 0.
    StepSeconds(1.5);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    StepSeconds(1.0);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_EQ(completions, 0);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, YoyoLoopsComeBackToTheStart) {
    ValueTo(1.0f, 1.0).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([this] {
        ++completions;
    });
    // The second cycle runs backwards: 0.3 s into it the value has dropped from 1 to 0.7. At 2 s
    // it is back at 0, which is where this tween completes.
    StepSeconds(1.3);
    EXPECT_NEAR(value, 0.7f, 1e-4f);
    StepSeconds(0.7);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteOnTheirOwn) {
    TweenHandle handle =
        ValueTo(1.0f, 0.5).SetLoops(Tween::INFINITE_LOOPS).OnComplete([this] { ++completions; });
    // 20 full cycles of 0.5 s plus 0.1 s, so the tween is stopped in the middle of a cycle.
    StepSeconds(10.1);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_EQ(completions, 0);
    // Passing true writes the end value and runs the completion callback, which an endless tween
    // does not reach by itself.
    handle.Kill(true);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, KillLeavesTheValueWhereItIsAndSkipsCompletion) {
    TweenHandle handle = ValueTo(10.0f, 1.0).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
    StepSeconds(0.4);
    handle.Kill();
    // Saved straight after the kill, so the second that follows would reveal a late write. 0.4 s
    // of a linear run to 10 gives 4.
    const float stopped = value;
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(value, stopped);
    EXPECT_NEAR(stopped, 4.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAtOnce) {
    TweenHandle handle = ValueTo(10.0f, 1.0).SetDelay(2.0).OnComplete([this] { ++completions; });
    // Still inside the 2 s delay, so the tween has written nothing yet. Completing it must jump to
    // 10 all the same.
    StepSeconds(0.2);
    handle.Kill(true);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    // A second kill through a dead handle must do nothing, or the completion would be counted
    // twice.
    handle.Kill(true);
    StepSeconds(3.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DiesWithItsOwnerWithoutCompleting) {
    GameObject& hint = CreateObject("Hint");
    hint.GetTransform().SetLocalScale(Vec3(0.0f));
    // No SetOwner call here: ScaleTo ties the tween to the object whose transform it scales.
    TweenHandle handle =
        Tweens().ScaleTo(hint.GetTransform(), Vec3(1.0f), 1.0).OnComplete([this] { ++completions; });
    StepSeconds(0.5);
    EXPECT_GT(hint.GetTransform().LocalScale().x, 0.0f);
    GetWorld().Destroy(hint);
    // Checked before another frame is stepped: the tween has to be dead as soon as its owner is
    // destroyed.
    EXPECT_FALSE(handle.IsActive());
    StepSeconds(1.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, AnOwnerDoomedEarlierInTheFrameIsNotWrittenAgain) {
    GameObject& image = CreateObject("Image");
    ValueTo(1.0f, 1.0).SetOwner(image);
    StepFrames(2);
    const int before = writes;
    // The component destroys its own object during its first frame call, before the tween's turn
    // in that same frame. A count that stays equal to the saved one proves that the tween did not
    // write even once more.
    image.AddComponent<StartsInFrame>([this, &image] { GetWorld().Destroy(image); });
    StepFrames(3);
    EXPECT_EQ(writes, before);
}

TEST_F(TweenTest, ScalesALocalScaleWithItsEase) {
    GameObject& hint = CreateObject("Hint");
    hint.GetTransform().SetLocalScale(Vec3(0.0f));
    // At t = 0.2 the ease gives 2 * 0.04 = 0.08, and the y axis travels from 0 to 2, hence 0.16.
    // The final comparison is exact, so the last write must be the end value itself.
    Tweens().ScaleTo(hint.GetTransform(), Vec3(1.0f, 2.0f, 1.0f), 1.0).SetEase(Ease::InOutQuad);
    StepSeconds(0.2);
    // In-out quad: 2t² in the first half.
    EXPECT_NEAR(hint.GetTransform().LocalScale().y, 2.0f * 0.08f, 1e-4f);
    StepSeconds(0.8);
    EXPECT_EQ(hint.GetTransform().LocalScale(), Vec3(1.0f, 2.0f, 1.0f));
}

TEST_F(TweenTest, ColourChannelsStayInRangeWhenTheCurveOvershoots) {
    Color colour{0.5f, 0.5f, 0.5f, 0.5f};
    Tweens()
        .ColorTo(
            nullptr, [&] { return colour; }, [&](const Color& c) { colour = c; }, Color::White(), 1.0)
        .SetEase(Ease::OutBack);
    // OutBack runs past its end before settling, which would push the channels above 1 without a
    // clamp. The check is made after each of the 50 frames because the overshoot is gone by the
    // end.
    for (int i = 0; i < 50; ++i) {
        StepFrames(1);
        EXPECT_LE(colour.r, 1.0f);
        EXPECT_LE(colour.a, 1.0f);
    }
    EXPECT_EQ(colour, Color::White());
}

TEST_F(TweenTest, ATweenStartedByACompletionRunsFromThatMoment) {
    ValueTo(1.0f, 0.5).OnComplete(
        [this] { ValueTo(2.0f, 0.5).SetEase(Ease::Linear).OnComplete([this] { ++completions; }); });
    // The first tween ends at 0.5 s and its callback starts one from 1 to 2. At 0.8 s that one is
    // 0.3 / 0.5 = 0.6 along, so it reads 1.6; it is unfinished at 0.98 s and done at 1.0 s.
    StepSeconds(0.8);
    EXPECT_NEAR(value, 1.6f, 1e-4f);
    StepSeconds(0.18);
    EXPECT_EQ(completions, 0);
    StepSeconds(0.02);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, BadTimingIsRefusedWithAMessage) {
    // Created ahead of the tween so that it is in place when the negative duration is passed in.
    LogCapture log;
    ValueTween<float>& tween = ValueTo(3.0f, -1.0);
    tween.SetDelay(-2.0).SetLoops(0).OnComplete([this] { ++completions; });
    EXPECT_TRUE(log.Contains("duration -1 refused"));
    EXPECT_TRUE(log.Contains("delay -2 refused"));
    EXPECT_TRUE(log.Contains("loop count 0 refused"));
    EXPECT_EQ(tween.Delay(), 0.0);
    EXPECT_EQ(tween.Loops(), 1);
    // The refused settings fall back to no delay and one loop, and the tween still runs: a single
    // frame takes it to its end value and completes it.
    StepFrames(1);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace engine

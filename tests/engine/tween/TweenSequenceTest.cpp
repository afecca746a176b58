/*
 * Plays tween sequences in a stepped test world and checks the values they write and the moments
 * their callbacks run. The tweens made by the fixture write to its colour and value members, and
 * Note adds a name and the game time to one shared event list, so a single comparison covers both
 * order and timing. Sequences are filled before the first frame and then moved on with
 * StepSeconds. Frames last 0.02 seconds here, so a callback due between two frames is noted at the
 * later one.
 */
#include "engine/core/Log.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

class TweenSequenceTest : public TestWorld {
protected:
    TweenSystem& Tweens() { return GetWorld().System<TweenSystem>(); }
    // Linear easing makes the value at any moment a simple proportion, which the expected numbers
    // in the tests rely on; the same goes for Value.
    ValueTween<Color>& Fade(const Color& to, double seconds) {
        return static_cast<ValueTween<Color>&>(
            Tweens()
                .ColorTo(
                    &fader, [this] { return colour; }, [this](const Color& c) { colour = c; }, to, seconds)
                .SetEase(Ease::Linear));
    }
    ValueTween<float>& Value(float to, double seconds) {
        return static_cast<ValueTween<float>&>(
            Tweens()
                .FloatTo(
                    nullptr, [this] { return value; }, [this](const float& v) { value = v; }, to, seconds)
                .SetEase(Ease::Linear));
    }
    // Notes "<name>@<game time>" when it runs.
    std::function<void()> Note(const std::string& name) {
        // The time is printed with six decimals and cut to four characters, so 0.500000 becomes
        // 0.50. That form holds for times below ten seconds.
        return [this, name] { events.push_back(name + "@" + std::to_string(GetTime().time).substr(0, 4)); };
    }

    GameObject& fader = CreateObject("Fader");
    Color colour = Color::Clear();
    float value = 0.0f;
    std::vector<std::string> events;
};

TEST_F(TweenSequenceTest, AppendedFadesRunOneAfterTheOtherAndThenComplete) {
    const Color covered = Color::Black();
    const Color clear = Color::Black().WithAlpha(0.0f);
    TweenSequence& fade = Tweens().NewSequence();
    fade.Append(Fade(covered, 0.5)).Append(Fade(clear, 1.0));
    fade.OnComplete([this] { fader.SetActive(false); });
    TweenHandle handle = fade;
    EXPECT_DOUBLE_EQ(fade.Duration(), 1.5);

    // At 0.2 of the first 0.5 seconds alpha is 0.4. At 1.0 the second fade is halfway down, and at
    // 1.48 one frame is still missing, so the object must stay active until the last step.
    StepSeconds(0.2);
    EXPECT_NEAR(colour.a, 0.4f, 1e-4f);
    StepSeconds(0.3);
    EXPECT_EQ(colour, covered);
    StepSeconds(0.5);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    StepSeconds(0.48);
    EXPECT_TRUE(fader.ActiveSelf());
    EXPECT_TRUE(handle.IsActive());
    StepSeconds(0.02);
    EXPECT_FALSE(fader.ActiveSelf());
    EXPECT_EQ(colour, clear);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

// Join starts its tween together with the one appended before it, at 0, and leaves the end of the
// timeline alone. The interval moves that end from 1.0 to 1.5, so "c" runs from 1.5 to 2.5.
// Inserted items use absolute times: 0.2 plus a length of 0.1 ends at 0.3.
TEST_F(TweenSequenceTest, JoinInsertIntervalsAndCallbacksKeepTheirTimes) {
    TweenSequence& s = Tweens().NewSequence();
    s.Append(Value(1.0f, 1.0).OnComplete(Note("a")));
    s.Join(Value(1.0f, 0.5).OnComplete(Note("joined")));
    s.AppendInterval(0.5);
    s.Append(Value(1.0f, 1.0).OnComplete(Note("c")));
    s.Insert(0.2, Value(1.0f, 0.1).OnComplete(Note("inserted")));
    s.InsertCallback(1.2, Note("callback"));
    s.OnComplete(Note("sequence"));
    EXPECT_DOUBLE_EQ(s.Duration(), 2.5);
    StepSeconds(3.0);
    EXPECT_EQ(events, (std::vector<std::string>{"inserted@0.30", "joined@0.50", "a@1.00", "callback@1.20",
                                                "c@2.50", "sequence@2.50"}));
}

// Both events were due at 1.0 and move to 1.5 together. At the same moment the tween's completion
// comes before the callback that was added after it.
TEST_F(TweenSequenceTest, PrependIntervalDelaysEverythingAddedSoFar) {
    TweenSequence& s = Tweens().NewSequence();
    s.Append(Value(1.0f, 1.0).OnComplete(Note("a")));
    s.AppendCallback(Note("end"));
    s.PrependInterval(0.5);
    EXPECT_DOUBLE_EQ(s.Duration(), 1.5);
    StepSeconds(2.0);
    EXPECT_EQ(events, (std::vector<std::string>{"a@1.50", "end@1.50"}));
}

TEST_F(TweenSequenceTest, RestartLoopsReplayTheTimelineWithItsCallbacks) {
    TweenSequence& s = Tweens().NewSequence();
    s.Append(Value(1.0f, 0.5)).Append(Value(0.2f, 0.5));
    s.InsertCallback(0.75, Note("tick"));
    s.SetLoops(2);
    s.OnComplete(Note("done"));
    // After 1.2 seconds the second pass is 0.2 seconds in and climbing from 0 again, which gives
    // 0.4; climbing from the 0.2 where the first pass ended would give 0.52. The tick due at 0.75
    // falls between the frames at 0.74 and 0.76.
    StepSeconds(0.2);
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    StepSeconds(1.0);
    // The second pass starts again from the first tween's start value.
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    StepSeconds(0.8);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    EXPECT_EQ(events, (std::vector<std::string>{"tick@0.76", "tick@1.76", "done@2.00"}));
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    TweenSequence& s = Tweens().NewSequence();
    s.Append(Value(1.0f, 0.5)).Append(Value(3.0f, 0.5));
    s.SetLoops(2, LoopType::Yoyo);
    StepSeconds(1.0);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    // Going back, 1.3 seconds stands for 0.7 on the timeline, 0.2 into the second tween: 1 + 2 *
    // 0.4 is 1.8. Likewise 1.7 stands for 0.3, where the first tween is at 0.6.
    StepSeconds(0.3);
    EXPECT_NEAR(value, 1.8f, 1e-4f);
    StepSeconds(0.4);
    EXPECT_NEAR(value, 0.6f, 1e-4f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenSequenceTest, CompletingByKillRunsEverythingLeftOnTheWay) {
    TweenSequence& s = Tweens().NewSequence();
    s.Append(Value(1.0f, 1.0).OnComplete(Note("a")));
    s.InsertCallback(2.0, Note("late"));
    s.OnComplete(Note("done"));
    TweenHandle handle = s;
    StepSeconds(0.5);
    // Passing true jumps to the end instead of just stopping. Whatever is left runs at once in
    // timeline order, so even the callback due at 2.0 is stamped 0.50, and the later step shows
    // that nothing runs twice.
    handle.Kill(true);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"a@0.50", "late@0.50", "done@0.50"}));
    StepSeconds(3.0);
    EXPECT_EQ(events.size(), 3u);
}

// The handles are declared first and filled in after the callbacks are added, because the lambdas
// capture them by reference and read them only when they run. Completing from inside the callback
// still runs the later callback and OnComplete; a plain Kill drops both.
TEST_F(TweenSequenceTest, ACallbackMayCompleteOrKillItsOwnSequence) {
    TweenHandle completing;
    TweenSequence& a = Tweens().NewSequence();
    a.InsertCallback(0.5, [&] { completing.Kill(true); });
    a.InsertCallback(1.0, Note("a later"));
    a.OnComplete(Note("a done"));
    completing = a;

    TweenHandle stopping;
    TweenSequence& b = Tweens().NewSequence();
    b.InsertCallback(0.5, [&] { stopping.Kill(); });
    b.InsertCallback(1.0, Note("b later"));
    b.OnComplete(Note("b done"));
    stopping = b;

    StepSeconds(2.0);
    EXPECT_EQ(events, (std::vector<std::string>{"a later@0.50", "a done@0.50"}));
    EXPECT_FALSE(completing.IsActive());
    EXPECT_FALSE(stopping.IsActive());
}

// The value stays near 0.5, where the destroyed owner left it, and "gone" is never noted. The lost
// tween keeps its place on the timeline: the fade still runs from 1.0 to 2.0 and does not move
// forward.
TEST_F(TweenSequenceTest, AChildWhoseOwnerIsDestroyedDropsOutWhileTheRestPlaysOn) {
    GameObject& other = CreateObject("Other");
    TweenSequence& s = Tweens().NewSequence();
    s.Append(Value(1.0f, 1.0).SetOwner(other).OnComplete(Note("gone")));
    s.Append(Fade(Color::White(), 1.0).OnComplete(Note("fade")));
    StepSeconds(0.5);
    GetWorld().Destroy(other);
    StepSeconds(2.0);
    EXPECT_NEAR(value, 0.5f, 0.03f);
    EXPECT_EQ(events, (std::vector<std::string>{"fade@2.00"}));
}

TEST_F(TweenSequenceTest, ASequenceDiesWithItsOwner) {
    TweenSequence& s = Tweens().NewSequence();
    // Append returns the sequence, so the owner and the completion callback belong to the sequence
    // and not to the tween inside it.
    s.Append(Value(1.0f, 1.0)).SetOwner(fader).OnComplete(Note("done"));
    StepSeconds(0.5);
    GetWorld().Destroy(fader);
    const float stopped = value;
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(value, stopped);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenSequenceTest, AnEmptySequenceWithACallbackRunsItAndCompletesInItsFirstFrame) {
    TweenSequence& s = Tweens().NewSequence();
    s.AppendCallback(Note("now"));
    s.OnComplete(Note("done"));
    StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"now@0.02", "done@0.02"}));
}

TEST_F(TweenSequenceTest, RefusesWhatWouldBreakTheTimeline) {
    LogCapture log;
    TweenSequence& outer = Tweens().NewSequence();
    TweenSequence& inner = Tweens().NewSequence();
    ValueTween<float>& once = Value(1.0f, 1.0);
    // From here on "once" belongs to outer, so the second Append is refused. Inner is already
    // inside outer, which makes adding outer to inner a loop just as much as adding outer to
    // itself.
    outer.Append(inner).Append(once);
    inner.Append(once);
    EXPECT_TRUE(log.Contains("already inside a sequence"));
    inner.Append(outer);
    outer.Append(outer);
    EXPECT_TRUE(log.Contains("cannot hold itself"));
    float spare = 0.0f;
    auto spareSetter = [&spare](const float& v) { spare = v; };
    // A tween without an end would leave nothing after it a start time, so endless loops are
    // refused inside a sequence.
    outer.Append(Tweens().FloatTo(nullptr, nullptr, spareSetter, 1.0f, 1.0).SetLoops(Tween::INFINITE_LOOPS));
    EXPECT_TRUE(log.Contains("loops endlessly"));
    TweenHandle child = once;
    child.Kill();
    EXPECT_TRUE(log.Contains("cannot be killed alone"));
    EXPECT_TRUE(child.IsActive());
    // Only the one second of "once" counts: inner is empty, and none of the refused additions has
    // lengthened the timeline.
    EXPECT_DOUBLE_EQ(outer.Duration(), 1.0);

    // Refused tweens play on their own.
    TweenHandle early = Tweens().FloatTo(nullptr, nullptr, spareSetter, 5.0f, 1.0).OnComplete(Note("early"));
    StepFrames(1);
    // One frame has passed, so outer's timeline is fixed. The refused tween finishes on its own
    // clock at 1.00, and the refused callback is never noted.
    outer.Append(*early.Get());
    EXPECT_TRUE(log.Contains("sequence has already run"));
    outer.InsertCallback(-1.0, Note("never"));
    EXPECT_TRUE(log.Contains("time -1 must be zero or more"));
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"early@1.00"}));
}

} // namespace
} // namespace engine

/*
 * Checks coroutine sequences from start to end: when each wait resumes, what stops a sequence, and
 * that its coroutine frame is freed. A test starts a small coroutine on an owner component, steps
 * the world by whole frames, then reads a shared Progress record that the coroutine writes. The
 * expected numbers are exact frame counts, so a wait that is one frame early or late fails.
 * Stopping is tried from outside, from inside the sequence, by exception, and through the owner's
 * deactivation or destruction.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// What a sequence has done so far, read by the test after each step. Shared with the coroutine frame, which
// may outlive the test body.
struct Progress {
    int steps = 0;
    bool done = false;
    bool frameFreed = false;
    // Frame counts start at 0, so -1 means the wait never ended.
    int64_t doneOnFrame = -1;
};

// Marks the coroutine frame's end, so a test can see that stopping frees it.
struct FrameGuard {
    // The guard owns a share of the record, so its destructor can write to it even after the test
    // has let go of its own pointer.
    std::shared_ptr<Progress> progress;
    ~FrameGuard() { progress->frameFreed = true; }
};

using ProgressPtr = std::shared_ptr<Progress>;

// The wait and the pointer are copied into the coroutine frame, but world is kept as a reference
// and must outlive the sequence.
template <class Wait> Sequence WaitOnce(Wait wait, ProgressPtr p, World& world) {
    FrameGuard guard{p};
    co_await wait;
    p->done = true;
    p->doneOnFrame = world.GetTime().frameCount;
}

// Never ends by itself, so its frame is freed only when something stops it. After n resumed frames
// steps is n, since the part before the first wait counts nothing.
Sequence CountFrames(ProgressPtr p) {
    FrameGuard guard{p};
    for (;;) {
        co_await WaitNextFrame{};
        ++p->steps;
    }
}

using SequenceTest = TestWorld;

class SequenceOwnerTest : public TestWorld {
public:
    SequenceOwnerTest() : object(CreateObject("Owner")), owner(*object.AddComponent<Component>()) {}

    // Must stay declared before owner: members are initialised in the order of declaration, and
    // owner is made from object.
    GameObject& object;
    Component& owner;
};

TEST_F(SequenceOwnerTest, SixtySecondWaitEndsOnFrameThreeThousand) {
    // The frame counts in these tests rest on this step: one second is 50 frames, and 60 / 0.02 is
    // 3000. Adding 0.02 that many times can drift in floating point, so this long wait would show
    // an error of one frame.
    ASSERT_DOUBLE_EQ(FrameTime(), 0.02);
    auto p = std::make_shared<Progress>();
    owner.StartSequence(WaitOnce(WaitSeconds{60.0}, p, GetWorld()));
    StepFrames(2999);
    EXPECT_FALSE(p->done);
    StepFrames(1);
    EXPECT_TRUE(p->done);
    EXPECT_EQ(p->doneOnFrame, 3000);
}

TEST_F(SequenceOwnerTest, WaitStartedMidRunCountsFromItsStart) {
    StepFrames(7);
    auto p = std::make_shared<Progress>();
    owner.StartSequence(WaitOnce(WaitSeconds{1.0}, p, GetWorld()));
    StepSeconds(1.0);
    // Started on frame 7, plus 50 frames for one second.
    EXPECT_EQ(p->doneOnFrame, 57);
}

TEST_F(SequenceOwnerTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    auto game = std::make_shared<Progress>();
    auto real = std::make_shared<Progress>();
    GetTime().timeScale = 0.0;
    owner.StartSequence(WaitOnce(WaitSeconds{1.0}, game, GetWorld()));
    owner.StartSequence(WaitOnce(WaitRealSeconds{1.0}, real, GetWorld()));
    // 0.98 seconds is 49 frames, one short of the real wait's end.
    StepSeconds(0.98);
    EXPECT_FALSE(real->done);
    StepFrames(1);
    EXPECT_TRUE(real->done);
    EXPECT_EQ(real->doneOnFrame, 50);
    StepSeconds(10.0);
    EXPECT_FALSE(game->done);

    GetTime().timeScale = 1.0;
    StepSeconds(1.0);
    EXPECT_TRUE(game->done);
    // 50 frames for the real wait and 500 more pass with game time frozen; only the last 50 count
    // towards the game wait.
    EXPECT_EQ(game->doneOnFrame, 50 + 500 + 50);
}

TEST_F(SequenceOwnerTest, DoubledTimeScaleHalvesAGameWait) {
    auto p = std::make_shared<Progress>();
    GetTime().timeScale = 2.0;
    owner.StartSequence(WaitOnce(WaitSeconds{1.0}, p, GetWorld()));
    // Each frame adds 0.02 * 2 seconds of game time, so one second takes 25 frames.
    StepFrames(25);
    EXPECT_TRUE(p->done);
    EXPECT_EQ(p->doneOnFrame, 25);
}

TEST_F(SequenceOwnerTest, StoppedSequenceNeverResumes) {
    auto p = std::make_shared<Progress>();
    SequenceHandle handle = owner.StartSequence(CountFrames(p));
    EXPECT_TRUE(handle.Running());
    StepFrames(3);
    EXPECT_EQ(p->steps, 3);
    owner.StopSequence(handle);
    EXPECT_FALSE(handle.Running());
    // Freed inside StopSequence, with no frame stepped in between, so locals of a stopped
    // coroutine are destroyed right there.
    EXPECT_TRUE(p->frameFreed);
    StepFrames(10);
    EXPECT_EQ(p->steps, 3);
    EXPECT_EQ(GetWorld().Sequences().RunningCount(), 0u);
}

TEST_F(SequenceOwnerTest, StoppingOneLeavesTheOthersRunning) {
    auto a = std::make_shared<Progress>();
    auto b = std::make_shared<Progress>();
    SequenceHandle ha = owner.StartSequence(CountFrames(a));
    SequenceHandle hb = owner.StartSequence(CountFrames(b));
    StepFrames(2);
    owner.StopSequence(ha);
    StepFrames(2);
    EXPECT_EQ(a->steps, 2);
    EXPECT_EQ(b->steps, 4);
    EXPECT_TRUE(hb.Running());
}

TEST_F(SequenceOwnerTest, DeactivatingTheOwnersObjectStopsItForGood) {
    auto p = std::make_shared<Progress>();
    GameObject& child = CreateObject("Child", &object);
    Component& childOwner = *child.AddComponent<Component>();
    SequenceHandle handle = childOwner.StartSequence(CountFrames(p));
    StepFrames(2);
    // The parent is switched off, not the child that owns the sequence: being inactive through an
    // ancestor is enough to stop it.
    object.SetActive(false);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(p->frameFreed);
    object.SetActive(true);
    StepFrames(5);
    // Activating again doesn't bring the sequence back; it would have to be started anew.
    EXPECT_EQ(p->steps, 2);
}

TEST_F(SequenceOwnerTest, DisablingTheComponentAloneLetsItRunOn) {
    // Only the object leaving the scene stops a component's sequences; a disabled component's go on.
    auto p = std::make_shared<Progress>();
    SequenceHandle handle = owner.StartSequence(CountFrames(p));
    owner.SetEnabled(false);
    StepFrames(4);
    EXPECT_TRUE(handle.Running());
    EXPECT_EQ(p->steps, 4);
}

TEST_F(SequenceOwnerTest, DestroyedOwnerStopsItAtTheEndOfTheFrame) {
    auto p = std::make_shared<Progress>();
    SequenceHandle handle = owner.StartSequence(CountFrames(p));
    StepFrames(2);
    GetWorld().Destroy(object);
    StepFrames(1);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(p->frameFreed);
    // The doomed owner stays until the end of the frame, so the sequence may still be resumed once
    // in it. The count is therefore read here and merely bounded by 2 + 1.
    const int stepsAtDestruction = p->steps;
    StepFrames(5);
    EXPECT_EQ(p->steps, stepsAtDestruction);
    EXPECT_LE(p->steps, 3);
}

TEST_F(SequenceOwnerTest, DestroyedComponentStopsItsSequences) {
    auto p = std::make_shared<Progress>();
    SequenceHandle handle = owner.StartSequence(CountFrames(p));
    GetWorld().Destroy(owner);
    StepFrames(3);
    EXPECT_FALSE(handle.Running());
    EXPECT_LE(p->steps, 1);
}

TEST_F(SequenceOwnerTest, ObjectNotInTheSceneRefusesToStartOne) {
    // Has to exist before the refused start, or the message would be missed.
    LogCapture log;
    object.SetActive(false);
    auto p = std::make_shared<Progress>();
    SequenceHandle handle = owner.StartSequence(CountFrames(p));
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(log.Contains("not started")) << "refusal is logged";
    object.SetActive(true);
    StepFrames(2);
    // The refused sequence isn't queued for later either: activating the object doesn't start it.
    EXPECT_EQ(p->steps, 0);
}

// All three parameters are references, and a coroutine frame stores them as such, so the wait, the
// vector and the world must live until the last resume.
Sequence WaitThreeTimes(const WaitSeconds& wait, std::vector<int64_t>& frames, World& world) {
    for (int i = 0; i < 3; ++i) {
        co_await wait;
        frames.push_back(world.GetTime().frameCount);
    }
}

TEST_F(SequenceOwnerTest, ReusableWaitValueIsAwaitedManyTimes) {
    const WaitSeconds halfSecond{0.5};
    std::vector<int64_t> frames;
    owner.StartSequence(WaitThreeTimes(halfSecond, frames, GetWorld()));
    StepSeconds(2.0);
    // Each wait counts its 25 frames from the resume before it, so the shared wait value must
    // carry no state from one use to the next.
    EXPECT_EQ(frames, (std::vector<int64_t>{25, 50, 75}));
}

TEST_F(SequenceOwnerTest, WaitUntilGoesOnInTheFirstFrameTheConditionHolds) {
    bool open = false;
    int checks = 0;
    auto p = std::make_shared<Progress>();
    // The condition captures by reference, so the test can open it from outside between two
    // frames.
    owner.StartSequence(WaitOnce(WaitUntil{[&] {
                                     ++checks;
                                     return open;
                                 }},
                                 p, GetWorld()));
    StepFrames(5);
    EXPECT_FALSE(p->done);
    // Starting the sequence makes no check of its own; the first comes with the next frame.
    EXPECT_EQ(checks, 5) << "checked once per frame";
    open = true;
    StepFrames(1);
    EXPECT_TRUE(p->done);
    EXPECT_EQ(p->doneOnFrame, 6);
}

TEST_F(SequenceOwnerTest, FirstStepRunsAtOnceAndTheRestOncePerFrame) {
    std::vector<int64_t> frames;
    // Everything comes in as a parameter: a lambda's captures live in the closure object, not in
    // the coroutine frame, and would dangle if the closure went first.
    auto run = [](std::vector<int64_t>& out, World& world) -> Sequence {
        out.push_back(world.GetTime().frameCount);
        co_await WaitNextFrame{};
        out.push_back(world.GetTime().frameCount);
        co_await WaitNextFrame{};
        out.push_back(world.GetTime().frameCount);
    };
    StepFrames(3);
    SequenceHandle handle = owner.StartSequence(run(frames, GetWorld()));
    EXPECT_EQ(frames, std::vector<int64_t>{3});
    // Two frames are enough to finish it; the third shows that nothing is resumed afterwards.
    StepFrames(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{3, 4, 5}));
    EXPECT_FALSE(handle.Running());
}

// self is a reference because the caller's handle is assigned only after StartSequence returns, by
// which time the coroutine has already run to its first wait. A copy would have been taken too
// early and would still be empty.
Sequence StopsItself(Component& owner, SequenceHandle& self, ProgressPtr p) {
    FrameGuard guard{p};
    co_await WaitNextFrame{};
    owner.StopSequence(self);
    ++p->steps; // the rest of this step still runs
    co_await WaitNextFrame{};
    ++p->steps;
}

TEST_F(SequenceOwnerTest, SequenceStoppingItselfEndsAtItsNextWait) {
    auto p = std::make_shared<Progress>();
    SequenceHandle handle;
    handle = owner.StartSequence(StopsItself(owner, handle, p));
    // A separate copy, as the sequence passes handle itself to StopSequence.
    SequenceHandle watcher = handle;
    StepFrames(1);
    EXPECT_EQ(p->steps, 1);
    EXPECT_FALSE(watcher.Running());
    // A running coroutine can't have its frame destroyed under it, so the frame is freed when it
    // reaches its second wait, in this same step.
    EXPECT_TRUE(p->frameFreed);
    StepFrames(3);
    EXPECT_EQ(p->steps, 1);
}

Sequence Throws(ProgressPtr p) {
    FrameGuard guard{p};
    co_await WaitNextFrame{};
    ++p->steps;
    throw std::runtime_error("stand ran out of bikes");
}

TEST_F(SequenceOwnerTest, ExceptionEndsTheSequenceAndIsLogged) {
    LogCapture log;
    auto failing = std::make_shared<Progress>();
    auto other = std::make_shared<Progress>();
    SequenceHandle handle = owner.StartSequence(Throws(failing));
    // Shares its frames with the failing one, and its 3 steps show that the exception doesn't cut
    // the others short.
    owner.StartSequence(CountFrames(other));
    StepFrames(3);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(failing->frameFreed);
    EXPECT_EQ(failing->steps, 1);
    EXPECT_EQ(other->steps, 3);
    EXPECT_TRUE(log.Contains("stand ran out of bikes"));
}

TEST_F(SequenceOwnerTest, ExceptionBeforeTheFirstWaitIsLoggedToo) {
    LogCapture log;
    auto throwsAtOnce = []() -> Sequence {
        throw std::runtime_error("no stand to place");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the plain call before there was a Sequence to start.
        co_return;
    };
    SequenceHandle handle = owner.StartSequence(throwsAtOnce());
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(log.Contains("no stand to place"));
    // One more frame shows that the world still steps after a sequence that failed during its
    // start.
    StepFrames(1);
}

TEST_F(SequenceOwnerTest, StopAllSequencesEndsEveryOneOfTheOwner) {
    auto a = std::make_shared<Progress>();
    auto b = std::make_shared<Progress>();
    auto other = std::make_shared<Progress>();
    // On the same object as owner, to show that StopAllSequences goes by component and not by
    // object.
    Component& second = *object.AddComponent<Component>();
    owner.StartSequence(CountFrames(a));
    owner.StartSequence(CountFrames(b));
    second.StartSequence(CountFrames(other));
    StepFrames(1);
    owner.StopAllSequences();
    StepFrames(2);
    EXPECT_EQ(a->steps, 1);
    EXPECT_EQ(b->steps, 1);
    EXPECT_EQ(other->steps, 3);
}

// The owner's sequences end in every way (finished, stopped, stopped from inside) before new ones start: the
// new ones are still its own and stop with it.
TEST_F(SequenceOwnerTest, StopAllSequencesReachesOnesStartedAfterOthersEnded) {
    auto finished = std::make_shared<Progress>();
    auto stopped = std::make_shared<Progress>();
    owner.StartSequence(WaitOnce(WaitNextFrame{}, finished, GetWorld()));
    SequenceHandle handle = owner.StartSequence(CountFrames(stopped));
    // The first sequence finishes in this frame, while the second is stopped from outside just
    // after it.
    StepFrames(1);
    owner.StopSequence(handle);
    StepFrames(1);
    ASSERT_TRUE(finished->done);
    auto later = std::make_shared<Progress>();
    owner.StartSequence(CountFrames(later));
    StepFrames(1);
    owner.StopAllSequences();
    StepFrames(2);
    EXPECT_EQ(later->steps, 1);
    EXPECT_TRUE(later->frameFreed);
    // Resumed once in the frame whose end destroys its owner, never again.
    GetWorld().Destroy(object);
    auto afterDestroy = std::make_shared<Progress>();
    // The object is only doomed so far and remains in the scene until the frame ends, so the start
    // is still accepted.
    owner.StartSequence(CountFrames(afterDestroy));
    // The first frame resumes the sequence once and then destroys the owner; the second would
    // reveal a resume after that.
    StepFrames(2);
    EXPECT_EQ(afterDestroy->steps, 1);
    EXPECT_TRUE(afterDestroy->frameFreed);
}

TEST_F(SequenceOwnerTest, UnfinishedSequencesAreFreedWithTheWorld) {
    auto p = std::make_shared<Progress>();
    {
        // A world of its own, inside a block, so that it ends before the check. CountFrames never
        // returns, so its frame can be freed only by the world's destruction, and p outlives the
        // block to record that.
        World world;
        GameObject& o = world.CreateObject("Owner");
        o.AddComponent<Component>()->StartSequence(CountFrames(p));
        world.Step(0.02);
    }
    EXPECT_TRUE(p->frameFreed);
}

} // namespace
} // namespace engine

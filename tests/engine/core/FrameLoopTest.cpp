/*
 * Steps worlds by chosen frame times and checks how many physics steps fall due, what the time
 * fields read, and in which order the phases of a frame run. Real time passes through the time
 * scale and game speed into game time, and each 0.02 s of game time owes one physics step, with
 * the remainder kept for later frames. Probe components and a probe system note what they see or
 * append to one shared list, which the tests compare with the expected sequence.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// Notes what each call saw of the frame time.
class TimeProbe : public Component {
public:
    std::vector<double> physicsDeltas;
    std::vector<double> frameDeltas;
    std::vector<bool> physicsFlags;
    int frames = 0;

protected:
    // Reads the time from inside the step, since deltaTime has another value there than in
    // OnFrame.
    void OnPhysicsStep() override {
        physicsDeltas.push_back(GetWorld().GetTime().deltaTime);
        physicsFlags.push_back(GetWorld().InPhysicsStep());
    }
    void OnFrame() override {
        ++frames;
        frameDeltas.push_back(GetWorld().GetTime().deltaTime);
        EXPECT_FALSE(GetWorld().InPhysicsStep());
    }
};

using FrameLoopTest = TestWorld;

TEST_F(FrameLoopTest, ThirtiethOfASecondFramesGiveFiftyStepsASecond) {
    SetFrameTime(1.0 / 30.0);
    for (int frame = 1; frame <= 300; ++frame) {
        GetWorld().Step(FrameTime());
        // Steps owed after k frames of 1/30 s: floor(k * (1/30) / 0.02) = floor(5k / 3).
        ASSERT_EQ(GetTime().physicsStepCount, 5 * frame / 3) << "after frame " << frame;
    }
    // 300 frames of 1/30 s are 10 s, or 500 steps of 0.02 s.
    EXPECT_NEAR(GetTime().fixedTime, 10.0, 1e-9);
}

struct StepCountCase {
    double frameTime;
    double timeScale;
    int frames;
    int64_t steps;
};

TEST_F(FrameLoopTest, StepsFollowTheScaledTime) {
    // Steps are frameTime * timeScale * frames / 0.02, rounded down: 101 frames of 0.01 s give
    // 50.5, so 50. The rows of 1/60 s and 1/144 s end right on a step, where rounding in the
    // summed frame times must not cost the last one.
    const StepCountCase cases[] = {
        {0.02, 1.0, 3000, 3000}, {0.01, 1.0, 101, 50}, {0.05, 1.0, 20, 50},       {0.02, 0.5, 101, 50},
        {0.02, 2.0, 10, 20},     {0.02, 0.0, 500, 0},  {1.0 / 60.0, 1.0, 60, 50}, {1.0 / 144.0, 1.0, 144, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frameTime << " s at scale " << c.timeScale);
        // Each case gets its own world, so the counts start at zero and the fixture's world stays
        // out of it.
        World world;
        world.GetTime().timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i) {
            world.Step(c.frameTime);
        }
        EXPECT_EQ(world.GetTime().physicsStepCount, c.steps);
        EXPECT_EQ(world.GetTime().frameCount, c.frames);
    }
}

TEST_F(FrameLoopTest, GameTimeRunsAtTheTimeScaleTimesTheGameSpeed) {
    struct Case {
        double timeScale;
        double gameSpeed;
        double time;
    };
    // Every case runs 50 frames of 0.02 s, one real second, so the expected game time is simply
    // the product of the two factors, as in 0.5 * 2.0 = 1.0.
    for (const Case& c :
         {Case{1.0, 4.0, 4.0}, Case{0.0, 4.0, 0.0}, Case{0.5, 2.0, 1.0}, Case{1.0, 0.0, 0.0}}) {
        World world;
        world.GetTime().timeScale = c.timeScale;
        world.GetTime().gameSpeed = c.gameSpeed;
        for (int i = 0; i < 50; ++i) {
            world.Step(0.02);
        }
        EXPECT_NEAR(world.GetTime().time, c.time, 1e-9) << c.timeScale << " x " << c.gameSpeed;
        // The quotient can land just below a whole number, and lround keeps the cast from cutting
        // it down by one.
        EXPECT_EQ(world.GetTime().physicsStepCount, static_cast<int64_t>(std::lround(c.time / 0.02)));
        EXPECT_NEAR(world.GetTime().realtimeSinceStartup, 1.0, 1e-9);
    }
}

TEST_F(FrameLoopTest, CappedStepsDropTheBacklog) {
    GetWorld().SetMaxPhysicsStepsPerFrame(3);
    // 0.2 s owes ten steps, of which three run; the next frame owes just its own one.
    GetWorld().Step(0.2);
    EXPECT_EQ(GetTime().physicsStepCount, 3);
    GetWorld().Step(0.02);
    EXPECT_EQ(GetTime().physicsStepCount, 4) << "the seven steps over the cap are not caught up";
}

TEST_F(FrameLoopTest, AStallAdvancesGameTimeByAtMostAThirdOfASecond) {
    GetWorld().Step(5.0);
    EXPECT_NEAR(GetTime().time, Time::MAXIMUM_DELTA_TIME, 1e-12);
    EXPECT_NEAR(GetTime().realtimeSinceStartup, 5.0, 1e-12);
    // A third of a second holds 16 whole steps and about 0.013 s more. Real time is not capped and
    // reads the full 5 s.
    EXPECT_EQ(GetTime().physicsStepCount, 16);
    GetWorld().Step(0.02);
    EXPECT_EQ(GetTime().physicsStepCount, 17) << "the third of a second's remainder carries over";
}

TEST_F(FrameLoopTest, DeltaTimeReadsAsTheFixedStepInsideAPhysicsStep) {
    SetFrameTime(1.0 / 30.0);
    GetTime().timeScale = 0.5;
    auto* probe = CreateObject("Probe").AddComponent<TimeProbe>();
    StepFrames(12);
    // The loop below would pass on an empty list, so it must be known that steps ran.
    ASSERT_FALSE(probe->physicsDeltas.empty());
    for (double d : probe->physicsDeltas) {
        EXPECT_DOUBLE_EQ(d, Time::DEFAULT_FIXED_STEP);
    }
    for (bool inStep : probe->physicsFlags) {
        EXPECT_TRUE(inStep);
    }
    ASSERT_EQ(probe->frameDeltas.size(), 12u);
    for (double d : probe->frameDeltas) {
        // A frame of 1/30 s at half scale; unscaledDeltaTime keeps the 1/30.
        EXPECT_DOUBLE_EQ(d, 1.0 / 60.0);
    }
    EXPECT_DOUBLE_EQ(GetTime().unscaledDeltaTime, 1.0 / 30.0);
    EXPECT_EQ(probe->physicsDeltas.size(), 10u) << "12 frames of 1/60 s of game time";
}

TEST_F(FrameLoopTest, TimeScaleZeroFreezesGameTimeButFramesGoOn) {
    auto* probe = CreateObject("Probe").AddComponent<TimeProbe>();
    StepFrames(10);
    // A copy, not a reference, so it keeps the values from before the freeze.
    const Time before = GetTime();
    GetTime().timeScale = 0.0;
    StepFrames(100);
    EXPECT_EQ(GetTime().time, before.time);
    EXPECT_EQ(GetTime().fixedTime, before.fixedTime);
    EXPECT_EQ(GetTime().physicsStepCount, before.physicsStepCount);
    EXPECT_EQ(GetTime().deltaTime, 0.0);
    EXPECT_EQ(GetTime().frameCount, before.frameCount + 100);
    EXPECT_NEAR(GetTime().realtimeSinceStartup, before.realtimeSinceStartup + 2.0, 1e-9);
    // OnFrame is still called at scale 0: 10 frames before the freeze and 100 during it.
    EXPECT_EQ(probe->frames, 110);
}

// Writes every call it hears into a shared list, so one frame's order can be read off.
class PhaseProbe : public Component {
public:
    explicit PhaseProbe(Calls& calls) : calls_(calls) {}

    // Waits before it writes, so starting the sequence adds no entry by itself; after that, each
    // resumption adds one.
    static Sequence EachFrame(Calls& calls) {
        for (;;) {
            co_await WaitNextFrame{};
            calls.push_back("sequence");
        }
    }

protected:
    void OnFirstFrame() override { calls_.push_back("first frame"); }
    void OnPhysicsStep() override { calls_.push_back("physics step"); }
    void OnFrame() override { calls_.push_back("frame"); }
    void OnLateFrame() override { calls_.push_back("late"); }

private:
    Calls& calls_;
};

class PhaseSystem : public WorldSystem {
public:
    explicit PhaseSystem(World& /*world*/) {}
    void RunPhase(FramePhase phase) override {
        // Indexed by the number of the phase, so the names must stand in the same order as the
        // values of FramePhase.
        static const char* const NAMES[] = {"integrate", "trigger events", "input",
                                            "tweens",    "animation",      "draw"};
        // The world makes the system without a list, so this is null until a test sets it.
        if (calls) {
            calls->push_back(NAMES[static_cast<int>(phase)]);
        }
    }
    Calls* calls = nullptr;
};

class DestroyProbe : public Component {
public:
    explicit DestroyProbe(Calls& calls) : calls_(calls) {}

protected:
    void OnDestroyed() override { calls_.push_back("destroyed"); }

private:
    Calls& calls_;
};

class PhaseOrderTest : public TestWorld {
public:
    Calls calls;
};

TEST_F(PhaseOrderTest, PhasesRunInTheirOrder) {
    // 0.04 s is two physics steps, enough to show that the whole physics block repeats before
    // input comes once.
    SetFrameTime(0.04);
    GetWorld().System<PhaseSystem>().calls = &calls;
    auto* probe = CreateObject("Probe").AddComponent<PhaseProbe>(calls);
    probe->StartSequence(PhaseProbe::EachFrame(calls));
    GameObject& doomed = CreateObject("Doomed");
    doomed.AddComponent<DestroyProbe>(calls);
    // Destroy takes effect later in the frame, after the late calls and before the end-of-frame
    // callbacks.
    GetWorld().Destroy(doomed);
    GetWorld().RunAtEndOfFrame([this] { calls.push_back("end of frame"); });

    StepFrames(1);
    const Calls expected{"first frame",  "physics step", "integrate",      "trigger events",
                         "physics step", "integrate",    "trigger events", "input",
                         "frame",        "sequence",     "tweens",         "animation",
                         "late",         "destroyed",    "end of frame",   "draw"};
    EXPECT_EQ(calls, expected);

    calls.clear();
    // 0.01 s is less than a step, so the physics block drops out. The first frame, the destruction
    // and the end-of-frame callback were one-time events and do not come back.
    SetFrameTime(0.01);
    StepFrames(1);
    EXPECT_EQ(calls, (Calls{"input", "frame", "sequence", "tweens", "animation", "late", "draw"}));
}

TEST_F(PhaseOrderTest, SystemsAreMadeOnceAndFoundAfterwards) {
    // FindSystem looks without creating, so it gives null until System has been called for the
    // type.
    EXPECT_EQ(GetWorld().FindSystem<PhaseSystem>(), nullptr);
    PhaseSystem& made = GetWorld().System<PhaseSystem>();
    EXPECT_EQ(&GetWorld().System<PhaseSystem>(), &made);
    EXPECT_EQ(GetWorld().FindSystem<PhaseSystem>(), &made);
}

} // namespace
} // namespace engine

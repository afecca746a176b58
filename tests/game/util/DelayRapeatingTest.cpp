/*
 * Checks a repeating timer that adds up frame time, raises onFinishDelay when the delay is reached
 * and starts again from zero. It runs from creation without a call to start it, and once its
 * object or component has been deactivated it stays silent even when switched on again.
 */
#include "game/util/DelayRapeating.h"

#include "tests/game/util/UtilTestWorld.h"

namespace {

class DelayRapeatingTest : public UtilTestWorld {
protected:
    // 0.25 has an exact binary form, so twelve frames add up to precisely 3 s and rounding cannot
    // shift the tick by a frame.
    DelayRapeatingTest() { SetFrameTime(0.25); }

    DelayRapeating& Repeater() {
        engine::GameObject& object = Build(R"({"name": "Clock", "components": [
            {"type": "DelayRapeating", "delay": 3, "onFinishDelay": )" +
                                           Says("tick") + "}]}");
        return *object.GetComponent<DelayRapeating>();
    }
};

TEST_F(DelayRapeatingTest, RaisesOnTheTwelfthFrameAfterCreationAndEveryTwelfthAfterThat) {
    DelayRapeating& repeater = Repeater();
    for (int period = 0; period < 3; ++period) {
        StepFrames(11);
        EXPECT_TRUE(journal->notes.empty()) << "period " << period;
        EXPECT_FLOAT_EQ(repeater.timer, 2.75f);
        StepFrames(1);
        EXPECT_EQ(journal->Take(), std::vector<std::string>{"tick"}) << "period " << period;
        EXPECT_EQ(repeater.timer, 0.0f);
    }
}

TEST_F(DelayRapeatingTest, CountsGameTimeSoASlowerClockStretchesThePeriod) {
    Repeater();
    // A frame now counts for 0.125 s, so 3 s take 24 frames instead of 12.
    GetTime().timeScale = 0.5;
    StepFrames(23);
    EXPECT_TRUE(journal->notes.empty());
    StepFrames(1);
    EXPECT_EQ(journal->Take().size(), 1u);
}

TEST_F(DelayRapeatingTest, FallsSilentForGoodOnceDeactivated) {
    struct Case {
        const char* name;
        void (*deactivate)(DelayRapeating&);
        void (*activate)(DelayRapeating&);
    };
    const Case cases[] = {
        {"object", [](DelayRapeating& r) { r.GetGameObject().SetActive(false); },
         [](DelayRapeating& r) { r.GetGameObject().SetActive(true); }},
        {"component", [](DelayRapeating& r) { r.SetEnabled(false); },
         [](DelayRapeating& r) { r.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        DelayRapeating& repeater = Repeater();
        // Six frames are half a period, so no tick comes before the deactivation. The 100 frames
        // at the end are 25 s, more than eight periods.
        StepFrames(6);
        c.deactivate(repeater);
        StepFrames(2);
        c.activate(repeater);
        StepFrames(100);
        EXPECT_TRUE(journal->Take().empty()) << c.name;
    }
}

} // namespace

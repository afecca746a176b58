/*
 * Checks the order in which a LifecycleEvents component raises its events, using a journal that
 * each bound call writes to. Toggling the object after its first frame repeats disable and enable,
 * while awake and start stay single.
 */
#include "game/util/LifecycleEvents.h"

#include "tests/game/util/UtilTestWorld.h"

namespace {

using LifecycleEventsTest = UtilTestWorld;

TEST_F(LifecycleEventsTest, RaisesEachMomentInLifeOrderAndTheOnceOnlyOnesOnce) {
    engine::GameObject& object = Build(R"({"name": "Door", "components": [{"type": "LifecycleEvents",
        "onAwake": )" + Says("awake") + R"(, "onEnable": )" +
                                       Says("enable") + R"(, "onStart": )" + Says("start") +
                                       R"(, "onDisable": )" + Says("disable") + "}]}");
    StepFrames(1);
    object.SetActive(false);
    object.SetActive(true);
    StepFrames(1);
    EXPECT_EQ(journal->Take(), (std::vector<std::string>{"awake", "enable", "start", "disable", "enable"}));
}

TEST_F(LifecycleEventsTest, EmptyEventsDoNothing) {
    // Created before the object is built, so messages logged while loading count too.
    engine::LogCapture log;
    engine::GameObject& object = Build(R"({"name": "Quiet", "components": [{"type": "LifecycleEvents"}]})");
    StepFrames(1);
    object.SetActive(false);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace

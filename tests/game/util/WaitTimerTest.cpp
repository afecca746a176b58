/*
 * Loads a WaitTimer from scene data inside a small screen and checks that its four references
 * resolve to the right components and objects. It then calls ResetTimer by name and lets time
 * pass, expecting the authored values, the journal and the screen to stay as they were.
 */
#include "game/util/WaitTimer.h"

#include "engine/ui/UiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

using WaitTimerTest = UtilTestWorld;

// The rest screen carries the timer with its references; the sleep action resets it, which changes nothing.
TEST_F(WaitTimerTest, LoadsWithItsReferencesAndResetLeavesItAsAuthored) {
    engine::GameObject& rest = Build(R"({"name": "Rest", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fill", "components": [{"type": "Image"}]},
        {"name": "Label", "components": [{"type": "RichText"}]},
        {"name": "Notice"}, {"name": "AdLoading"},
        {"name": "Timer", "components": [{"type": "WaitTimer", "fillImage": "Rest/Fill",
            "timerText": "Rest/Label", "notification": "Rest/Notice", "adLoading": "Rest/AdLoading",
            "waitTime": 30, "onTimerEnd": )" +
                                     Says("end") + "}]}]}");
    auto* timer = GetWorld().FindByPath("Rest/Timer")->GetComponent<WaitTimer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->fillImage.Get(), GetWorld().FindByPath("Rest/Fill")->GetComponent<engine::Image>());
    EXPECT_EQ(timer->timerText.Get(), GetWorld().FindByPath("Rest/Label")->GetComponent<engine::RichText>());
    EXPECT_EQ(timer->notification.Get(), GetWorld().FindByPath("Rest/Notice"));
    EXPECT_EQ(timer->adLoading.Get(), GetWorld().FindByPath("Rest/AdLoading"));

    std::string error;
    ASSERT_TRUE(engine::ActionList::Call(timer->GetGameObject(), "ResetTimer", {}, error)) << error;
    // Sixty seconds is twice the authored waitTime of 30, so a countdown that had been started
    // would have reached its end and written "end" into the journal.
    StepSeconds(60);
    EXPECT_EQ(timer->waitTime, 30.0f);
    EXPECT_TRUE(journal->notes.empty());
    EXPECT_TRUE(rest.ActiveSelf());
}

} // namespace

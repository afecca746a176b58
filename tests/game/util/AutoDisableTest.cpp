/*
 * Checks a component that raises its onDisable event once, a set delay after activation.
 * Deactivating the object or disabling the component drops the running wait, and activating the
 * object again starts from the full delay. With realTime set, the wait ignores the speed of play.
 * The event is observed through the notes its bindings write to the journal.
 */
#include "game/util/AutoDisable.h"

#include "tests/game/util/UtilTestWorld.h"

namespace {

class AutoDisableTest : public UtilTestWorld {
protected:
    // In 0.1 s frames the 2 s delay takes 20 frames, so 1.9 s stops one frame before the event.
    AutoDisableTest() { SetFrameTime(0.1); }

    // `onDisable` is raw JSON: either what Says returns or a list of bindings written out.
    engine::GameObject& Notice(const std::string& onDisable) {
        return Build(R"({"name": "Notice", "components": [
            {"type": "AutoDisable", "delay": 2, "onDisable": )" +
                     onDisable + "}]}");
    }
};

TEST_F(AutoDisableTest, RaisesItsEventDelaySecondsAfterActivation) {
    Notice(Says("hide"));
    StepSeconds(1.9);
    EXPECT_TRUE(journal->notes.empty());
    StepFrames(1);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"hide"});
    StepSeconds(10);
    EXPECT_TRUE(journal->notes.empty()) << "one wait per activation";
}

TEST_F(AutoDisableTest, DeactivationCancelsTheWaitAndTheNextActivationStartsAFreshOne) {
    engine::GameObject& notice = Notice(Says("hide"));
    StepSeconds(1);
    notice.SetActive(false);
    StepSeconds(5);
    EXPECT_TRUE(journal->notes.empty());

    notice.SetActive(true);
    // A wait that merely resumed would have 1 s left and end in here; silence for 1.9 s shows a
    // fresh one.
    StepSeconds(1.9);
    EXPECT_TRUE(journal->notes.empty());
    StepFrames(1);
    EXPECT_EQ(journal->Take(), std::vector<std::string>{"hide"});
}

TEST_F(AutoDisableTest, DisablingOnlyTheComponentAlsoCancelsTheWait) {
    engine::GameObject& notice = Notice(Says("hide"));
    auto* autoDisable = notice.GetComponent<Utilities::AutoDisable>();
    StepSeconds(1);
    autoDisable->SetEnabled(false);
    StepSeconds(5);
    EXPECT_TRUE(journal->notes.empty());
}

// Counting real seconds, the wait is as long at any speed of play and also ends while the game is paused.
TEST_F(AutoDisableTest, OneThatCountsRealSecondsIgnoresTheSpeedOfPlay) {
    // On game time the wait would stand still at speed 0 and be over after 0.5 real seconds at
    // speed 4, so the two speeds catch both errors.
    for (const double speed : {0.0, 4.0}) {
        GetWorld().GetTime().gameSpeed = speed;
        engine::GameObject& notice = Notice(Says("hide"));
        auto* wait = notice.GetComponent<Utilities::AutoDisable>();
        wait->realTime = true;
        // The first wait began while the notice was built, before realTime was set; switching off
        // and on starts another with the setting in place.
        notice.SetActive(false);
        notice.SetActive(true);
        StepSeconds(1.0);
        EXPECT_NEAR(wait->SecondsLeft(), 1.0, 1e-6) << "at speed " << speed;
        StepSeconds(0.9);
        EXPECT_TRUE(journal->notes.empty()) << "at speed " << speed;
        StepFrames(1);
        EXPECT_EQ(journal->Take(), std::vector<std::string>{"hide"}) << "at speed " << speed;
        GetWorld().Destroy(notice);
        StepFrames(1);
    }
}

TEST_F(AutoDisableTest, ABindingThatHidesTheNoticeHidesItOnEachShowing) {
    // The first binding deactivates the very object that is raising the event, and the second must
    // still run. Switching the notice on at the end of the loop starts the wait for the next
    // showing.
    engine::GameObject& notice = Notice(R"([{"target": "Notice", "call": "SetActive", "arg": false},
                   {"target": "Journal", "call": "Note", "arg": "hidden"}])");
    for (int showing = 0; showing < 2; ++showing) {
        StepSeconds(2);
        EXPECT_FALSE(notice.ActiveSelf()) << "showing " << showing;
        EXPECT_EQ(journal->Take(), std::vector<std::string>{"hidden"}) << "the whole list runs";
        notice.SetActive(true);
    }
}

} // namespace

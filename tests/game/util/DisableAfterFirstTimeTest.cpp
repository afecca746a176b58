/*
 * Checks hints that share a single showing: on activation a hint reads a stored flag, hides itself
 * if the flag is above zero, and otherwise stays visible and stores 1. The decision falls during
 * activation, so ActiveSelf can be read without stepping a frame.
 */
#include "game/util/DisableAfterFirstTime.h"

#include "engine/prefs/Preferences.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

class DisableAfterFirstTimeTest : public UtilTestWorld {
protected:
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    engine::GameObject& Hint(const std::string& name) {
        return Build(R"({"name": ")" + name + R"(", "components": [{"type": "DisableAfterFirstTime"}]})");
    }
};

TEST_F(DisableAfterFirstTimeTest, OnAFreshInstallOnlyTheFirstShowingOfAnyHintStaysVisible) {
    engine::GameObject& moveHint = Hint("MoveHint");
    EXPECT_TRUE(moveHint.ActiveSelf());
    EXPECT_EQ(Store().GetInt(DisableAfterFirstTime::PP_FIRST_TIME), 1);
    StepFrames(1);

    moveHint.SetActive(false);
    moveHint.SetActive(true);
    EXPECT_FALSE(moveHint.ActiveSelf()) << "hidden on every later activation";
    EXPECT_FALSE(Hint("LookHint").ActiveSelf()) << "the flag is shared by every hint";
}

TEST_F(DisableAfterFirstTimeTest, StoredFlagDecidesAtOnce) {
    struct Case {
        int32_t stored;
        bool visible;
    };
    for (const Case& c : {Case{1, false}, Case{7, false}, Case{0, true}, Case{-2, true}}) {
        // Written anew in each round, because a hint that was shown leaves 1 behind: without this
        // the case -2 would find the 1 stored by the case 0.
        Store().SetInt(DisableAfterFirstTime::PP_FIRST_TIME, c.stored);
        EXPECT_EQ(Hint("Hint").ActiveSelf(), c.visible) << "stored " << c.stored;
    }
}

TEST_F(DisableAfterFirstTimeTest, DisableUsesTheFlagUpAndHides) {
    engine::GameObject& hint = Hint("Hint");
    // The hint's own showing has already stored 1; with the key deleted, the last check proves
    // that Disable writes it.
    Store().DeleteKey(DisableAfterFirstTime::PP_FIRST_TIME);
    std::string error;
    ASSERT_TRUE(engine::ActionList::Call(hint, "Disable", {}, error)) << error;
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_EQ(Store().GetInt(DisableAfterFirstTime::PP_FIRST_TIME), 1);
}

} // namespace

/*
 * Checks a one-time hint: activating the carrier pops its hint up from zero scale, and a stored
 * flag keeps the hint hidden from then on. The flag lives in the preference store under the
 * carrier's name plus "Tutorial", so it outlasts a deactivation and is shared by objects of one
 * name. It is written when the pop-up ends or when the hint is dismissed meanwhile, whereas
 * switching the carrier off midway leaves it unset.
 */
#include "game/ui/Tutorial.h"

#include "engine/core/Transform.h"
#include "engine/prefs/Preferences.h"
#include "game/floor/GameFloorTypes.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

// A hint that pops up from zero scale over 1 s, in 0.1 s frames.
class TutorialTest : public UtilTestWorld {
protected:
    TutorialTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        SetFrameTime(0.1);
    }

    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    // The carrier and its hint, both named after `name`.
    engine::GameObject& Carrier(const std::string& name, bool hintActive = false) {
        Build(R"({"name": ")" + name + R"(Hint", "active": )" + (hintActive ? "true" : "false") +
              R"(, "scale": [0, 0, 0]})");
        return Build(R"({"name": ")" + name + R"(", "components": [{"type": "Tutorial", "tutorial": ")" +
                     name + R"(Hint"}]})");
    }
    engine::GameObject& HintOf(const std::string& name) { return *GetWorld().FindByPath(name + "Hint"); }
};

TEST_F(TutorialTest, AFirstActivationPopsTheHintUpAndStoresTheFlagWhenThePopUpEnds) {
    Carrier("Move");
    engine::GameObject& hint = HintOf("Move");
    EXPECT_TRUE(hint.ActiveSelf());
    StepSeconds(0.5);
    EXPECT_GT(hint.GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(Store().GetInt("MoveTutorial"), 0) << "not shown until the pop-up has played to its end";
    // 0.5 + 0.6 is 1.1 s, one frame more than the pop-up takes, so rounding in the 0.1 s steps
    // cannot leave it unfinished.
    StepSeconds(0.6);
    EXPECT_EQ(hint.GetTransform().LocalScale(), engine::Vec3(1.0f));
    EXPECT_EQ(Store().GetInt("MoveTutorial"), 1);
}

TEST_F(TutorialTest, APopUpCutShortShowsAgainAndOneThatEndedNeverDoes) {
    engine::GameObject& carrier = Carrier("Look");
    engine::GameObject& hint = HintOf("Look");
    StepSeconds(0.5);
    // The carrier goes off before the hint. With the carrier still active, hiding the hint could
    // be taken for a dismissal, which stores the flag.
    carrier.SetActive(false);
    hint.SetActive(false);
    StepSeconds(2.0);
    EXPECT_EQ(Store().GetInt("LookTutorial"), 0) << "the cut pop-up does not finish on its own";

    carrier.SetActive(true);
    EXPECT_TRUE(hint.ActiveSelf()) << "shown again on the next activation";
    StepSeconds(1.1);
    EXPECT_EQ(Store().GetInt("LookTutorial"), 1);

    carrier.SetActive(false);
    carrier.SetActive(true);
    EXPECT_FALSE(hint.ActiveSelf()) << "once completed it hides itself on every activation";
}

TEST_F(TutorialTest, AHintDismissedDuringItsPopUpCountsAsShown) {
    engine::GameObject& carrier = Carrier("Rotate");
    engine::GameObject& hint = HintOf("Rotate");
    StepSeconds(0.3);
    hint.SetActive(false);
    // Just 0.5 s have passed in all, half the pop-up, so the flag must come from the dismissal and
    // not from the pop-up's end.
    StepSeconds(0.2);
    EXPECT_EQ(Store().GetInt("RotateTutorial"), 1);
    carrier.SetActive(false);
    carrier.SetActive(true);
    EXPECT_FALSE(hint.ActiveSelf()) << "a dismissed hint does not come back";
}

TEST_F(TutorialTest, TheStoredFlagDecidesAndIsSharedByObjectsOfOneName) {
    Store().SetInt("BuyTutorial", 1);
    // The hint is built active here, so finding it inactive shows that the carrier switched it
    // off.
    Carrier("Buy", true);
    EXPECT_FALSE(HintOf("Buy").ActiveSelf()) << "an already shown hint is hidden";

    Store().SetInt("SellTutorial", 0);
    Carrier("Sell");
    EXPECT_TRUE(HintOf("Sell").ActiveSelf()) << "0 counts as not shown";
    StepSeconds(1.1);
    engine::GameObject& twin = Build(R"({"name": "Sell", "components": [{"type": "Tutorial",
                                          "tutorial": "SellHint"}]})");
    (void)twin;
    EXPECT_FALSE(HintOf("Sell").ActiveSelf()) << "a second object named Sell reads the same flag";
}

TEST_F(TutorialTest, WithoutAHintNothingHappens) {
    Build(R"({"name": "Empty", "components": [{"type": "Tutorial"}]})");
    StepSeconds(1.5);
    // HasKey is asked rather than GetInt, since a stored 0 also reads as not shown and would hide
    // a stray write.
    EXPECT_FALSE(Store().HasKey("EmptyTutorial"));
}

} // namespace

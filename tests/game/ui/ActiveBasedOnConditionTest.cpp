/*
 * Checks a component that shows or hides another object each frame according to an ad, bill or
 * showroom condition. Switch() builds the button and the component as two separate objects, and a
 * test then changes the condition and steps frames. The conditions come from process-wide state:
 * the installed ad requests, the settings singleton and a static showroom flag. The button's
 * starting state is chosen as the opposite of the expected result where a change has to be proved.
 */
#include "game/ui/ActiveBasedOnCondition.h"

#include "game/core/GameSettingsData.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/GameManager.h"
#include "game/ui/AdRequests.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

// Resets the showroom flag before and after each test and removes the installed ad requests, since
// both outlive the world.
class ActiveBasedOnConditionTest : public UtilTestWorld {
protected:
    ActiveBasedOnConditionTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        GameManager::IsShowroomOpen = false;
    }
    void TearDown() override {
        UtilTestWorld::TearDown();
        AdRequests::Install({});
        GameManager::IsShowroomOpen = false;
    }

    // A switch for a button that starts as shownAtFirst.
    ActiveBasedOnCondition& Switch(const std::string& flags, bool shownAtFirst) {
        // The button is built first and as an object of its own, so hiding it does not stop the
        // switch that has to show it again.
        Build(R"({"name": "Btn", "active": )" + std::string(shownAtFirst ? "true" : "false") + "}");
        // The flags are pasted in as raw JSON after a comma, so they must hold at least one
        // member.
        return *Build(
                    R"({"name": "Switch", "components": [{"type": "ActiveBasedOnCondition", "btn": "Btn", )" +
                    flags + "}]}")
                    .GetComponent<ActiveBasedOnCondition>();
    }
    bool Shown() { return GetWorld().FindByPath("Btn")->ActiveSelf(); }
};

TEST_F(ActiveBasedOnConditionTest, AnAdButtonFollowsTheAdManagerAndKeepsItsLastAnswerWithoutOne) {
    Switch(R"("isAdButton": true)", true);
    StepFrames(1);
    EXPECT_FALSE(Shown()) << "no ad manager, no ad known to be ready";

    bool ready = false;
    // Only the readiness query is filled in. It refers to the local variable, so it has to be
    // replaced before the test returns, which the empty install below does.
    AdRequests::Install({{}, {}, [&ready] { return ready; }});
    StepFrames(3);
    EXPECT_FALSE(Shown());
    ready = true;
    StepFrames(1);
    EXPECT_TRUE(Shown()) << "in the first frame an ad is ready";

    AdRequests::Install({});
    StepFrames(3);
    EXPECT_TRUE(Shown()) << "the ad manager went: the last answer stands";
}

TEST_F(ActiveBasedOnConditionTest, BillAndClosedShowroomButtonsFollowTheirConditions) {
    Switch(R"("isBillButton": true)", false);
    GameSettingsData::Instance().SetIsBillsPayable(true);
    StepFrames(1);
    EXPECT_TRUE(Shown());
    GameSettingsData::Instance().SetIsBillsPayable(false);
    StepFrames(1);
    EXPECT_FALSE(Shown());
    // Both objects go, and a frame passes, before the next pair is built under the same names;
    // otherwise the path lookups could find the old ones.
    GetWorld().Destroy(*GetWorld().FindByPath("Switch"));
    GetWorld().Destroy(*GetWorld().FindByPath("Btn"));
    StepFrames(1);

    Switch(R"("isShowroomOpen": true)", false);
    StepFrames(1);
    EXPECT_TRUE(Shown()) << "shown while the showroom is closed";
    GameManager::IsShowroomOpen = true;
    StepFrames(1);
    EXPECT_FALSE(Shown());
}

TEST_F(ActiveBasedOnConditionTest, WithSeveralFlagsTheLastDecidesAndWithNoneTheButtonIsLeftAlone) {
    GameSettingsData::Instance().SetIsBillsPayable(false);
    Switch(R"("isAdButton": true, "isBillButton": true, "isShowroomOpen": true)", false);
    StepFrames(1);
    // Taken alone, the ad and bill conditions would both hide the button, and the closed showroom
    // would show it. Seeing it shown proves that the last one wins.
    EXPECT_TRUE(Shown()) << "the closed showroom decides over the missing ad and the paid bill";
    GetWorld().Destroy(*GetWorld().FindByPath("Switch"));
    GetWorld().Destroy(*GetWorld().FindByPath("Btn"));
    StepFrames(1);

    // With the one flag false no condition applies, so the button keeps its starting state.
    Switch(R"("isBillButton": false)", true);
    StepFrames(3);
    EXPECT_TRUE(Shown());
}

TEST_F(ActiveBasedOnConditionTest, AnInactiveSwitchChangesNothing) {
    ActiveBasedOnCondition& condition = Switch(R"("isShowroomOpen": true)", false);
    // Switched off before its first frame. The closed showroom would show the button if the
    // component still ran.
    condition.GetGameObject().SetActive(false);
    StepFrames(3);
    EXPECT_FALSE(Shown());
}

} // namespace

/*
 * Takes the computer's guards page through asking, cancelling, hiring and replacing, and compares
 * what the settings store with what the interface displays. Each test opens the page with
 * AtTheGuardsPage and then presses entries by their path. Two shorter tests pin the text of each
 * row's abilities and the wages notice that follows a night's sleep.
 */
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "game/core/GameSettingsData.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A guard is hired only once the player agrees to the nightly wage; the list marks who is at work.
class GuardHiringTest : public GameplaySceneWorld {
protected:
    bool AtTheGuardsPage() {
        return Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                     "press UI/Computer/Tabs/Guards"});
    }
    // Entries count from zero, in step with SecurityGuardNumber: confirming Entry1 stores 1, and
    // Badge(1) reads that same row.
    std::string Badge(int entry) {
        return Find("UI/Computer/Pages/Guards/Entry" + std::to_string(entry) + "/Action/Label")
            .GetComponent<engine::RichText>()
            ->text;
    }
    // An unset label reads as empty text, so a search in it fails as a plain expectation. The text
    // alone does not tell whether the panel is up; that takes Shown(ui->confirmPanel).
    std::string Question() { return ui->confirmMessage ? ui->confirmMessage->text : std::string(); }

    GameSettingsData& settings = GameSettingsData::Instance();
};

TEST_F(GuardHiringTest, AGuardIsHiredOnlyOnceTheWageIsAgreedAndTheListMarksWhoIsHired) {
    ASSERT_TRUE(AtTheGuardsPage());
    StepFrames(1);
    EXPECT_EQ(Badge(0), "Hire");
    EXPECT_EQ(Badge(1), "Hire");
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Guards/Entry0"}));
    ASSERT_TRUE(Shown(ui->confirmPanel));
    // Only the amount and its period are looked for, so the rest of the sentence may be reworded
    // freely.
    EXPECT_NE(Question().find("$250 a night"), std::string::npos) << Question();
    EXPECT_FALSE(settings.IsGuardHired()) << "nothing happens before the answer";
    ASSERT_TRUE(Play({"press UI/ConfirmPanel/Cancel"}));
    // Cancelling must leave no trace, yet the same entry can be asked for again straight after.
    EXPECT_FALSE(settings.IsGuardHired());
    EXPECT_FALSE(Shown(ui->guardHired));

    ASSERT_TRUE(Play({"press UI/Computer/Pages/Guards/Entry0", "press UI/ConfirmPanel/Confirm"}));
    EXPECT_TRUE(settings.IsGuardHired());
    // Zero is the first guard's own number, so it cannot stand for "nobody"; IsGuardHired answers
    // that.
    EXPECT_EQ(settings.SecurityGuardNumber(), 0);
    EXPECT_TRUE(Shown(ui->guardHired));
    EXPECT_EQ(Badge(0), "Hired");
    EXPECT_EQ(Badge(1), "Hire");
    // Both colours are copied now, because the badges swap roles further down and Entry0 is then
    // compared with the colour Entry1 had while unhired.
    const engine::Color hired =
        Find("UI/Computer/Pages/Guards/Entry0/Action").GetComponent<engine::Image>()->color;
    const engine::Color hire =
        Find("UI/Computer/Pages/Guards/Entry1/Action").GetComponent<engine::Image>()->color;
    EXPECT_NE(hired, hire) << "the hired guard's badge reads as a state";

    // Hiring the one at work asks nothing; another one is asked for, and says the present guard leaves.
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Guards/Entry0"}));
    EXPECT_FALSE(Shown(ui->confirmPanel));
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Guards/Entry1"}));
    EXPECT_NE(Question().find("leaves"), std::string::npos) << Question();
    ASSERT_TRUE(Play({"press UI/ConfirmPanel/Confirm"}));
    // One confirmation does the whole exchange: the number goes from 0 to 1 and Entry0 falls back
    // to "Hire", so the old guard is not left marked.
    EXPECT_EQ(settings.SecurityGuardNumber(), 1);
    EXPECT_EQ(Badge(0), "Hire");
    EXPECT_EQ(Badge(1), "Hired");
    EXPECT_EQ(Find("UI/Computer/Pages/Guards/Entry0/Action").GetComponent<engine::Image>()->color, hire);
}

// A dearer guard's row says what it does better: faster, sees further, strikes more often.
TEST_F(GuardHiringTest, EachGuardsRowSaysHowItWorks) {
    ASSERT_TRUE(AtTheGuardsPage());
    StepFrames(1);
    const auto abilities = [&](int entry) {
        return Find("UI/Computer/Pages/Guards/Entry" + std::to_string(entry) + "/Abilities")
            .GetComponent<engine::RichText>()
            ->text;
    };
    // Whole strings are compared, so number formatting counts too: 5 without decimals, 2.5 with
    // one. From Entry0 to Entry2 speed and sight rise while the seconds between strikes fall.
    EXPECT_EQ(abilities(0), "Runs 5 m/s, spots at 2.5 m, strikes every 2.5 s");
    EXPECT_EQ(abilities(1), "Runs 6 m/s, spots at 3 m, strikes every 2 s");
    EXPECT_EQ(abilities(2), "Runs 7.5 m/s, spots at 4.5 m, strikes every 1.5 s");
}

TEST_F(GuardHiringTest, TheWagesNoticeSaysTheAmount) {
    ASSERT_TRUE(AtTheGuardsPage());
    // The hire has to come before the sleep, as the notice names the wage of the guard at work:
    // $500 for Entry1, where Entry0 asked $250.
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Guards/Entry1", "press UI/ConfirmPanel/Confirm",
                      "press UI/Computer/Close", "enter Showroom/Office/Bed/SleepArea",
                      "press UI/Actions/SleepBtn"}));
    EXPECT_TRUE(Shown(ui->wagesPaid));
    EXPECT_EQ(ui->wagesPaidText->text, "Your guard's wages paid: $500");
}

} // namespace
